#include "platform/linux/X11AccessibilityTrust.h"

#include "platform/linux/X11Session.h"

namespace tallowmark {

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
