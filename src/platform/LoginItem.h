#pragma once

#include <QString>

#include <stdexcept>

namespace tallowmark {

// A failed change of the login item; what() is a readable description.
class LoginItemError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether this program starts when the user logs in, and the switch that changes it.
class LoginItem {
public:
    enum class Status {
        enabled,
        // The desktop waits for the user to allow it (no Linux desktop asks).
        requiresApproval,
        notRegistered,
        notFound,
        // Something is there that cannot be read as an entry.
        unknown,
    };

    virtual ~LoginItem() = default;

    // False where this program cannot be started at login at all: the running program is no
    // program file a desktop session could start.
    virtual bool isAvailable() const = 0;
    // The program the login item starts: the command that starts the running executable.
    virtual QString programPath() const = 0;

    virtual Status status() const = 0;
    // Throw LoginItemError.
    virtual void registerLoginItem() = 0;
    virtual void unregisterLoginItem() = 0;

    // This program in the user's session autostart folder.
    static LoginItem &shared();
};

} // namespace tallowmark
