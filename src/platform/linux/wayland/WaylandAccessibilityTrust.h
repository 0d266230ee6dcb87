#pragma once

#include "platform/AccessibilityTrust.h"

namespace tallowmark {

class ActiveToplevelSource;

// In a Wayland session, the window in front can be read only where the compositor lists its
// windows or KWin tells it; no permission can be asked for where neither does, so there is no
// prompt either.
class WaylandAccessibilityTrust final : public AccessibilityTrust {
public:
    explicit WaylandAccessibilityTrust(ActiveToplevelSource *toplevels);

    bool isProcessTrusted() override;
    bool isProcessTrustedWithPrompt() override;

private:
    ActiveToplevelSource *m_toplevels;
};

} // namespace tallowmark
