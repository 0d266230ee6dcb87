#pragma once

class QWidget;

namespace tallowmark::OnboardingCrossFade {

// Lays a picture of the widget as it looks now over it and fades the picture out with an
// ease-in-out curve, so a change made right after seems to blend in. Does nothing while motion is
// off or the widget is not on screen; the picture goes when the fade ends or the widget hides.
void start(QWidget *widget, int durationMs);

} // namespace tallowmark::OnboardingCrossFade
