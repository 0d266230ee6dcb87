#include "platform/linux/wayland/WaylandAccessibilityTrust.h"

#include "platform/linux/wayland/ActiveToplevelSource.h"

namespace tallowmark {

WaylandAccessibilityTrust::WaylandAccessibilityTrust(ActiveToplevelSource *toplevels)
    : m_toplevels(toplevels)
    , m_listening(isProcessTrusted())
{
    if (!m_toplevels)
        return;
    // Told on every change of window too: only a change of listening is passed on.
    m_connection = QObject::connect(m_toplevels, &ActiveToplevelSource::activatedChanged, m_toplevels, [this] {
        const bool listening = isProcessTrusted();
        if (listening == m_listening)
            return;
        m_listening = listening;
        if (onTrustChanged)
            onTrustChanged();
    });
}

WaylandAccessibilityTrust::~WaylandAccessibilityTrust()
{
    QObject::disconnect(m_connection);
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
