#pragma once

#include "platform/LoginItem.h"

#include <optional>

namespace tallowmark {

// A login item the test sets: available or not, its status, and whether changing it fails.
// Registering turns it on and unregistering off, as a desktop would.
class FakeLoginItem final : public LoginItem {
public:
    bool available = true;
    Status currentStatus = Status::notRegistered;
    // When set, the next changes throw it and change nothing.
    std::optional<std::string> failure;
    int registrations = 0;

    bool isAvailable() const override { return available; }
    QString programPath() const override { return QStringLiteral("/opt/tallowmark/bin/tallowmark"); }
    Status status() const override { return currentStatus; }
    void registerLoginItem() override
    {
        ++registrations;
        if (failure)
            throw LoginItemError(*failure);
        currentStatus = Status::enabled;
    }
    void unregisterLoginItem() override
    {
        if (failure)
            throw LoginItemError(*failure);
        currentStatus = Status::notRegistered;
    }
};

} // namespace tallowmark
