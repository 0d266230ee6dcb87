#include "platform/linux/X11AccessibilityTrust.h"

#include "platform/linux/X11Session.h"

namespace tallowmark {

X11AccessibilityTrust::X11AccessibilityTrust()
{
    if (X11Session *session = X11Session::shared()) {
        m_connection = QObject::connect(session, &X11Session::windowManagerChanged, session, [this] {
            if (onTrustChanged)
                onTrustChanged();
        });
    }
}

X11AccessibilityTrust::~X11AccessibilityTrust()
{
    QObject::disconnect(m_connection);
}

bool X11AccessibilityTrust::isProcessTrusted()
{
    X11Session *session = X11Session::shared();
    return session && session->supportsActiveWindow();
}

bool X11AccessibilityTrust::isProcessTrustedWithPrompt()
{
    return isProcessTrusted();
}

} // namespace tallowmark
