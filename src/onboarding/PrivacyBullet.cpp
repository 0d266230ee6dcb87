#include "onboarding/PrivacyBullet.h"

#include "onboarding/OnboardingLabels.h"
#include "views/OnboardingTheme.h"
#include "views/SymbolView.h"
#include "views/Symbols.h"

#include <QHBoxLayout>

namespace tallowmark {

PrivacyBullet::PrivacyBullet(const QString &text, QWidget *parent)
    : QWidget(parent)
{
    using namespace Theme::PrivacyBullet;
    using Theme::OnboardingSurface::rowPaddingX;
    using Theme::OnboardingSurface::rowPaddingY;
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(int(rowPaddingX), int(rowPaddingY), int(rowPaddingX), int(rowPaddingY));
    row->setSpacing(int(spacing));
    row->addWidget(new SymbolView({SymbolName::checkmarkCircleFill.toString(), symbolFontSize, symbol}, this), 0,
                   Qt::AlignVCenter);
    row->addWidget(new TextLabel(OnboardingLabels::text(text, fontSize, QFont::Normal, Theme::PrivacyBullet::text), this),
                   0, Qt::AlignVCenter);
}

} // namespace tallowmark

#include "moc_PrivacyBullet.cpp"
