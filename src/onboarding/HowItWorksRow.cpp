#include "onboarding/HowItWorksRow.h"

#include "onboarding/OnboardingLabels.h"
#include "onboarding/OnboardingSymbolBadge.h"
#include "views/OnboardingTheme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tallowmark {

HowItWorksRow::HowItWorksRow(const Props &props, QWidget *parent)
    : QWidget(parent)
{
    using namespace Theme::OnboardingSurface;
    setAttribute(Qt::WA_TranslucentBackground);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(int(rowPaddingX), int(rowPaddingY), int(rowPaddingX), int(rowPaddingY));
    row->setSpacing(int(Theme::HowItWorksRow::spacing));
    row->addWidget(new OnboardingSymbolBadge({props.symbolName, Theme::HowItWorksRow::badgeSide,
                                              Theme::HowItWorksRow::badgeFill, Theme::HowItWorksRow::symbolFontSize,
                                              Theme::HowItWorksRow::symbol},
                                             this),
                   0, Qt::AlignTop);
    auto *text = new QVBoxLayout;
    text->setSpacing(int(rowTextSpacing));
    text->addWidget(new TextLabel(OnboardingLabels::text(props.title, rowTitleFontSize, QFont::Medium, rowTitle), this));
    text->addWidget(OnboardingLabels::wrapping(props.detail, rowDetailFontSize, QFont::Normal, rowDetail, this));
    row->addLayout(text, 1);
}

} // namespace tallowmark

#include "moc_HowItWorksRow.cpp"
