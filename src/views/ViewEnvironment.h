#pragma once

namespace tallowmark {

// What the desktop allows the views: animations (off when it asks for reduced motion, and in tests,
// so every change shows at once) and translucent windows (only while a compositor runs). Set by
// the application at start and whenever the desktop changes; read by the views when they draw.
// Main thread only.
namespace ViewEnvironment {

bool motionEnabled();
void setMotionEnabled(bool enabled);

bool translucentWindows();
void setTranslucentWindows(bool translucent);

} // namespace ViewEnvironment

} // namespace tallowmark
