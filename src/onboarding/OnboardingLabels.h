#pragma once

#include "views/TextLabel.h"

namespace tallowmark::OnboardingLabels {

// White text at an opacity in the UI font. Up to maxLines lines (0: as many as it needs), each
// wrapped to the width it is given.
TextLabel::Props text(const QString &text, double fontSize, QFont::Weight weight, const Tint &color,
                      int maxLines = 1);

// A label that wraps to as many lines as it needs and fills the width it is offered.
TextLabel *wrapping(const QString &text, double fontSize, QFont::Weight weight, const Tint &color,
                    QWidget *parent, int maxLines = 0);

} // namespace tallowmark::OnboardingLabels
