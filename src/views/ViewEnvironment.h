#pragma once

#include <QObject>

namespace tallowmark {

// What the views may do: animate (off when the desktop asks for reduced motion, and in tests and
// picture tools, so every change shows at once) and draw translucent windows (only over a compositor,
// followed as it starts and stops; lighter fills only where the compositor also blurs behind them).
// Read by the views when they draw. Main thread only.
namespace ViewEnvironment {

bool motionEnabled();
void setMotionEnabled(bool enabled);

bool translucentWindows();
void setTranslucentWindows(bool translucent);

// The compositor blurs what lies behind the windows that ask for it.
bool blurBehindWindows();
void setBlurBehindWindows(bool blur);

// Tells the windows that their surface changed (translucent or opaque, blurred or not): they draw
// again and shape themselves anew.
class Notifier final : public QObject {
    Q_OBJECT

signals:
    void windowSurfaceChanged();
};
Notifier &notifier();

} // namespace ViewEnvironment

} // namespace tallowmark
