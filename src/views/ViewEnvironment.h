#pragma once

namespace tallowmark {

// What the views may do: animate (off when the desktop asks for reduced motion, and in tests and
// picture tools, so every change shows at once) and draw translucent windows (only over a compositor,
// which the application asks at start). Read by the views when they draw. Main thread only.
namespace ViewEnvironment {

bool motionEnabled();
void setMotionEnabled(bool enabled);

bool translucentWindows();
void setTranslucentWindows(bool translucent);

} // namespace ViewEnvironment

} // namespace tallowmark
