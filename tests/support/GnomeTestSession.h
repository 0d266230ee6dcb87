#pragma once

#include <QDBusObjectPath>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace tallowmark {

// The headless GNOME Shell of scripts/with-gnome-session, as the tests see it.
namespace GnomeTestSession {

// Inside that session (GNOME Shell on the session bus, Wayland and Xwayland at hand).
bool canRun();
// Turns the session's accessibility switch, as website notes or the desktop's settings do.
bool setAccessibilitySwitch(bool on);
// The environment of a native Wayland program of the session: no X display to fall back to.
QProcessEnvironment nativeEnvironment();

} // namespace GnomeTestSession

// Another program's native Wayland window whose title the test chooses; stopped when dropped.
class GnomeTestWindow {
public:
    // A GTK 3 dialog (zenity) run under the executable name `program`, which is how the desktop
    // knows its app where the window names none.
    static std::unique_ptr<GnomeTestWindow> gtk3(const QString &program, const QString &title);
    // A window of a program started as given (a browser, the test's own Qt window).
    GnomeTestWindow(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment);
    ~GnomeTestWindow();

    GnomeTestWindow(const GnomeTestWindow &) = delete;
    GnomeTestWindow &operator=(const GnomeTestWindow &) = delete;

    bool started();
    qint32 pid() const;
    void close();

private:
    GnomeTestWindow() = default;

    QTemporaryDir m_folder;
    QProcess m_process;
};

// Keys pressed on a virtual keyboard of the compositor's (its remote desktop service), as a user's
// own keyboard would: the shell's Alt+Tab switches the window in front. A headless session has no
// keyboard of its own: windows are given the keyboard only while one of these exists.
class GnomeVirtualKeyboard {
public:
    GnomeVirtualKeyboard();
    ~GnomeVirtualKeyboard();

    bool isValid() const { return m_valid; }
    // Alt held, Tab pressed `times` times and Return while Alt is still held: the app that many steps
    // back comes in front. Alt is let go once `cameInFront` (a wait) returned, and waited for once more
    // after it when the switch had not come yet; returns whether it came.
    bool altTab(int times, const std::function<bool()> &cameInFront);
    // Types the text key by key, then Return, into the window that has the keyboard. The compositor
    // holds Shift for capitals itself: emulated X11 input (xdotool) may lose it on the way through
    // Xwayland, whose own input emulation needs a portal a headless session lacks (GNOME 50).
    bool typeLine(const QString &text);
    // Ctrl and a letter (lower case), as a shortcut is pressed.
    bool pressWithControl(char letter);

private:
    bool key(quint32 keysym, bool pressed);

    QDBusObjectPath m_session;
    bool m_valid = false;
};

} // namespace tallowmark
