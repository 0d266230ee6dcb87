#include "views/ViewEnvironment.h"

namespace tallowmark::ViewEnvironment {

namespace {
bool motion = true;
bool translucent = false;
bool blur = false;
} // namespace

bool motionEnabled()
{
    return motion;
}

void setMotionEnabled(bool enabled)
{
    motion = enabled;
}

bool translucentWindows()
{
    return translucent;
}

void setTranslucentWindows(bool value)
{
    if (translucent == value)
        return;
    translucent = value;
    emit notifier().windowSurfaceChanged();
}

bool blurBehindWindows()
{
    return blur;
}

void setBlurBehindWindows(bool value)
{
    if (blur == value)
        return;
    blur = value;
    emit notifier().windowSurfaceChanged();
}

Notifier &notifier()
{
    static Notifier *instance = new Notifier;
    return *instance;
}

} // namespace tallowmark::ViewEnvironment

#include "moc_ViewEnvironment.cpp"
