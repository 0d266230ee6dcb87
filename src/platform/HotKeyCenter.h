#pragma once

#include <QObject>

namespace tallowmark {

// The desktop-wide hot key: one key combination, stored as a macOS virtual key code with Carbon
// modifier bits (command 0x100, shift 0x200, option 0x800, control 0x1000), taken from every other
// program while it is registered. Main thread only.
class HotKeyCenter : public QObject {
    Q_OBJECT

public:
    // Statuses of our own, beside the desktop's error codes (positive).
    static constexpr int noError = 0;
    static constexpr int keyboardUnavailable = -1; // no desktop keyboard to listen to
    static constexpr int keyNotOnKeyboard = -2;    // the key code has no key here
    static constexpr int noEventHandler = -3;      // registration before the handler
    static constexpr int declinedByUser = -4;      // the desktop asked the user, who turned it down
    static constexpr int refusedByDesktop = -5;    // the desktop answered the request with a failure

    using QObject::QObject;

    // Starts listening for the hot key's presses; noError or a status.
    virtual int installEventHandler() = 0;
    virtual void removeEventHandler() = 0;
    virtual bool hasEventHandler() const = 0;

    // Takes the combination for this program; noError, or a status when another program holds it or
    // it cannot be taken. Replaces nothing: a registered hot key is unregistered first by the caller.
    virtual int registerHotKey(quint32 keyCode, quint32 carbonModifiers) = 0;
    virtual void unregisterHotKey() = 0;
    virtual bool hasHotKey() const = 0;
    // True where a registration that returned noError still waits for the desktop's word (a desktop
    // that confirms in a dialog of its own); the word comes as registrationAnswered.
    virtual bool answersRegistrationLater() const { return false; }

    // The desktop's time stamp of the press that last fired (0 before the first), for the focus
    // request that follows it.
    virtual quint32 lastPressTimestamp() const = 0;

    static HotKeyCenter &shared();

signals:
    // One per press of the registered combination; held keys repeating are not presses.
    void hotKeyPressed();
    // The desktop's word on the latest registration, where it answers later: noError (bound),
    // declinedByUser or refusedByDesktop.
    void registrationAnswered(int status);
};

} // namespace tallowmark
