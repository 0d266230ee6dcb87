#include "onboarding/OnboardingLabels.h"

#include "views/Theme.h"

namespace tallowmark::OnboardingLabels {

TextLabel::Props text(const QString &text, double fontSize, QFont::Weight weight, const Tint &color, int maxLines)
{
    return {text, Theme::font(fontSize, weight), color, maxLines};
}

TextLabel *wrapping(const QString &text, double fontSize, QFont::Weight weight, const Tint &color, QWidget *parent,
                    int maxLines)
{
    auto *label = new TextLabel(OnboardingLabels::text(text, fontSize, weight, color, maxLines), parent);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    label->setSizePolicy(policy);
    return label;
}

} // namespace tallowmark::OnboardingLabels
