#include "platform/linux/wayland/WaylandAccessibilityTrust.h"

#include "platform/linux/wayland/ActiveToplevelSource.h"

namespace tallowmark {

WaylandAccessibilityTrust::WaylandAccessibilityTrust(ActiveToplevelSource *toplevels)
    : m_toplevels(toplevels)
{
}

bool WaylandAccessibilityTrust::isProcessTrusted()
{
    return m_toplevels != nullptr && m_toplevels->isListening();
}

bool WaylandAccessibilityTrust::isProcessTrustedWithPrompt()
{
    return isProcessTrusted();
}

} // namespace tallowmark
