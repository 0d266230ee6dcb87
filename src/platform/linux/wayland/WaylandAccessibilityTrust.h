#pragma once

#include "platform/AccessibilityTrust.h"

namespace tallowmark {

class WaylandToplevels;

// In a Wayland session, the window in front can be read only where the compositor lists its
// windows; no permission can be asked for where it does not, so there is no prompt either.
class WaylandAccessibilityTrust final : public AccessibilityTrust {
public:
    explicit WaylandAccessibilityTrust(WaylandToplevels *toplevels);

    bool isProcessTrusted() override;
    bool isProcessTrustedWithPrompt() override;

private:
    WaylandToplevels *m_toplevels;
};

} // namespace tallowmark
