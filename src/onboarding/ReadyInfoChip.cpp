#include "onboarding/ReadyInfoChip.h"

#include "onboarding/OnboardingLabels.h"
#include "views/OnboardingTheme.h"
#include "views/Painting.h"

#include <QPainter>
#include <QVBoxLayout>

namespace tallowmark {

ReadyInfoChip::ReadyInfoChip(const QString &title, const QString &value, QWidget *parent)
    : QWidget(parent)
    , m_value(new TextLabel(OnboardingLabels::text(value, Theme::ReadyInfoChip::valueFontSize, QFont::DemiBold,
                                                   Theme::ReadyInfoChip::value),
                            this))
{
    using namespace Theme::ReadyInfoChip;
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(int(paddingX), int(paddingY), int(paddingX), int(paddingY));
    column->setSpacing(int(spacing));
    column->addWidget(new TextLabel(OnboardingLabels::text(title, titleFontSize, QFont::Medium, Theme::ReadyInfoChip::title),
                                    this));
    column->addWidget(m_value);
}

void ReadyInfoChip::setValue(const QString &value)
{
    using namespace Theme::ReadyInfoChip;
    m_value->apply(OnboardingLabels::text(value, valueFontSize, QFont::DemiBold, Theme::ReadyInfoChip::value));
}

QString ReadyInfoChip::value() const
{
    return m_value->props().text;
}

void ReadyInfoChip::paintEvent(QPaintEvent *)
{
    using namespace Theme::ReadyInfoChip;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Painting::fillRounded(painter, rect(), cornerRadius, QColor(fill));
    Painting::strokeRounded(painter, rect(), cornerRadius, QColor(stroke), Theme::lineWidth);
}

} // namespace tallowmark

#include "moc_ReadyInfoChip.cpp"
