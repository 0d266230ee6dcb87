#pragma once

#include "platform/AccessibilityTrust.h"

namespace tallowmark {

class ActiveToplevelSource;

// In a Wayland session, the window in front can be read only where the compositor lists its
// windows, KWin tells it, or (GNOME) the accessibility switch is on and windows tell the
// accessibility service; no permission can be asked for beyond that, so there is no prompt.
class WaylandAccessibilityTrust final : public AccessibilityTrust {
public:
    explicit WaylandAccessibilityTrust(ActiveToplevelSource *toplevels);

    bool isProcessTrusted() override;
    bool isProcessTrustedWithPrompt() override;

private:
    ActiveToplevelSource *m_toplevels;
};

} // namespace tallowmark
