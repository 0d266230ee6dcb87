#pragma once

#include "platform/AccessibilityTrust.h"

#include <QMetaObject>

namespace tallowmark {

class ActiveToplevelSource;

// In a Wayland session, the window in front can be read only where the compositor lists its
// windows, KWin tells it, or (GNOME) the accessibility switch is on and windows tell the
// accessibility service; no permission can be asked for beyond that, so there is no prompt.
class WaylandAccessibilityTrust final : public AccessibilityTrust {
public:
    explicit WaylandAccessibilityTrust(ActiveToplevelSource *toplevels);
    ~WaylandAccessibilityTrust() override;

    bool isProcessTrusted() override;
    bool isProcessTrustedWithPrompt() override;

private:
    ActiveToplevelSource *m_toplevels;
    // The source starts and stops listening by itself (GNOME's switch turned, KWin's script run).
    bool m_listening = false;
    QMetaObject::Connection m_connection;
};

} // namespace tallowmark
