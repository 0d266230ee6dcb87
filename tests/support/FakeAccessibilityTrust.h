#pragma once

#include "platform/AccessibilityTrust.h"

namespace tallowmark {

// Trust state set by the test; the prompt can grant it, as a user would.
class FakeAccessibilityTrust final : public AccessibilityTrust {
public:
    bool isProcessTrusted() override
    {
        ++checks;
        return trusted;
    }
    bool isProcessTrustedWithPrompt() override
    {
        ++prompts;
        if (promptGrants)
            trusted = true;
        return trusted;
    }

    bool tellsEveryChange() const override { return tellsChanges; }

    bool trusted = false;
    bool tellsChanges = false;
    bool promptGrants = false;
    int checks = 0;
    int prompts = 0;
};

} // namespace tallowmark
