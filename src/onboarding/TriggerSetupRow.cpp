#include "onboarding/TriggerSetupRow.h"

#include "onboarding/OnboardingLabels.h"
#include "views/AccessibleControls.h"
#include "views/OnboardingTheme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tallowmark {

TriggerSetupRow::TriggerSetupRow(const QString &title, const QString &detail, QWidget *controls, QWidget *parent)
    : QWidget(parent)
{
    using namespace Theme::OnboardingSurface;
    setAttribute(Qt::WA_TranslucentBackground);
    AccessibleControls::markGroup(this, title);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(int(rowPaddingX), int(rowPaddingY), int(rowPaddingX), int(rowPaddingY));
    const int spacing = int(Theme::TriggerSetupRow::spacing);
    row->setSpacing(spacing);
    auto *text = new QVBoxLayout;
    text->setSpacing(int(rowTextSpacing));
    text->addWidget(new TextLabel(OnboardingLabels::text(title, rowTitleFontSize, QFont::Medium, rowTitle), this));
    text->addWidget(OnboardingLabels::wrapping(detail, rowDetailFontSize, QFont::Normal, rowDetail, this));
    row->addLayout(text, 1);
    // The least gap: the spacing on both sides of a spacer of its own least length.
    row->addSpacing(int(Theme::TriggerSetupRow::minimumGap) + spacing);
    controls->setParent(this);
    row->addWidget(controls, 0, Qt::AlignVCenter);
}

} // namespace tallowmark

#include "moc_TriggerSetupRow.cpp"
