#pragma once

namespace tallowmark {

// Whether this process may read other applications' windows.
class AccessibilityTrust {
public:
    virtual ~AccessibilityTrust() = default;

    virtual bool isProcessTrusted() = 0;
    // Where the system can ask the user, it shows its prompt; the answer is the trust state afterwards.
    virtual bool isProcessTrustedWithPrompt() = 0;

    static AccessibilityTrust &shared();
};

} // namespace tallowmark
