#include "onboarding/OnboardingNoticeBanner.h"

#include "views/OnboardingTheme.h"
#include "views/Painting.h"
#include "views/TextLabel.h"

#include <QPainter>
#include <QVBoxLayout>

namespace tallowmark {

OnboardingNoticeBanner::OnboardingNoticeBanner(QWidget *parent)
    : QWidget(parent)
    , m_label(new TextLabel({}, this))
{
    using namespace Theme::OnboardingNotice;
    setAttribute(Qt::WA_TranslucentBackground);
    // Its height follows its lines.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(int(paddingX), int(paddingY), int(paddingX), int(paddingY));
    layout->addWidget(m_label);
}

void OnboardingNoticeBanner::setText(const QString &text)
{
    using namespace Theme::OnboardingNotice;
    m_label->apply({text, Theme::font(fontSize, QFont::Medium), Theme::OnboardingNotice::text, maxLines});
}

QString OnboardingNoticeBanner::text() const
{
    return m_label->props().text;
}

void OnboardingNoticeBanner::paintEvent(QPaintEvent *)
{
    using namespace Theme::OnboardingNotice;
    QPainter painter(this);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    Painting::fillRounded(painter, box, cornerRadius, QColor(fill));
    Painting::strokeRounded(painter, box, cornerRadius, QColor(stroke));
}

} // namespace tallowmark

#include "moc_OnboardingNoticeBanner.cpp"
