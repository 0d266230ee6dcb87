#include "platform/linux/wayland/WaylandAccessibilityTrust.h"

namespace tallowmark {

WaylandAccessibilityTrust::WaylandAccessibilityTrust(ActiveToplevelSource *toplevels)
    : m_toplevels(toplevels)
{
}

bool WaylandAccessibilityTrust::isProcessTrusted()
{
    return m_toplevels != nullptr;
}

bool WaylandAccessibilityTrust::isProcessTrustedWithPrompt()
{
    return isProcessTrusted();
}

} // namespace tallowmark
