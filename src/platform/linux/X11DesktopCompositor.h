#pragma once

#include "platform/DesktopCompositor.h"

namespace tallowmark {

// A compositing manager owns the selection _NET_WM_CM_S<screen> of the default screen.
class X11DesktopCompositor final : public DesktopCompositor {
public:
    bool isRunning() const override;
};

} // namespace tallowmark
