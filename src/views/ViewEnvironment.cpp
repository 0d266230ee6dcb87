#include "views/ViewEnvironment.h"

namespace tallowmark::ViewEnvironment {

namespace {
bool motion = true;
bool translucent = false;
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
    translucent = value;
}

} // namespace tallowmark::ViewEnvironment
