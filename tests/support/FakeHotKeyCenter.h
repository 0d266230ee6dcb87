#pragma once

#include "platform/HotKeyCenter.h"

#include <QList>

#include <optional>
#include <utility>

namespace tallowmark {

// A hot-key desktop scripted by the test: remembers what was registered and answers with the
// statuses it was given.
class FakeHotKeyCenter final : public HotKeyCenter {
    Q_OBJECT

public:
    using HotKeyCenter::HotKeyCenter;

    int installEventHandler() override
    {
        ++handlerInstalls;
        if (handlerStatus == noError)
            handlerInstalled = true;
        return handlerStatus;
    }
    void removeEventHandler() override { handlerInstalled = false; }
    bool hasEventHandler() const override { return handlerInstalled; }

    int registerHotKey(quint32 keyCode, quint32 carbonModifiers) override
    {
        registrations.append({keyCode, carbonModifiers});
        if (registrationStatus == noError)
            registered = std::pair{keyCode, carbonModifiers};
        return registrationStatus;
    }
    void unregisterHotKey() override
    {
        if (registered)
            ++unregistrations;
        registered.reset();
    }
    bool hasHotKey() const override { return registered.has_value(); }
    bool answersRegistrationLater() const override { return answersLater; }
    quint32 lastPressTimestamp() const override { return timestamp; }

    void press(quint32 time = 0)
    {
        timestamp = time;
        emit hotKeyPressed();
    }

    // The desktop's word on the latest registration, where it answers later.
    void answer(int status) { emit registrationAnswered(status); }

    int handlerStatus = noError;
    int registrationStatus = noError;
    bool handlerInstalled = false;
    int handlerInstalls = 0;
    QList<std::pair<quint32, quint32>> registrations;
    std::optional<std::pair<quint32, quint32>> registered;
    int unregistrations = 0;
    quint32 timestamp = 0;
    bool answersLater = false;
};

} // namespace tallowmark
