#pragma once

#include <functional>

namespace tallowmark {

// Whether this process may read other applications' windows.
class AccessibilityTrust {
public:
    virtual ~AccessibilityTrust() = default;

    virtual bool isProcessTrusted() = 0;
    // Where the system can ask the user, it shows its prompt; the answer is the trust state afterwards.
    virtual bool isProcessTrustedWithPrompt() = 0;

    static AccessibilityTrust &shared();

    // Whether onTrustChanged tells of every change of the trust state: then nothing needs asking
    // again each time the program comes to the front.
    virtual bool tellsEveryChange() const { return false; }

    // Called on the main thread when the trust state may have changed by itself (the desktop's
    // accessibility switch turned, another window manager took over), so that what shows it
    // follows without being asked again.
    std::function<void()> onTrustChanged;
};

} // namespace tallowmark
