#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <functional>

namespace tallowmark {

// The kind of graphical session the program runs in, told once at start from the environment the
// session gives its programs. The platform objects and the texts that explain what a session
// cannot do read it; nothing changes it afterwards except tests.
class DesktopSession final {
public:
    enum class Kind { x11, wayland, none };

    Kind kind = Kind::x11;
    // An X server answers on DISPLAY (the desktop's own, or Xwayland in a Wayland session).
    bool hasXDisplay = true;
    // XDG_CURRENT_DESKTOP's first name as the desktop writes it ("sway", "GNOME", "KDE"); may be empty.
    QString desktopName;

    bool isWayland() const { return kind == Kind::wayland; }
    // "Wayland" or "X11", for texts that name the session as the reason.
    QString kindName() const;

    static DesktopSession fromEnvironment(const QProcessEnvironment &environment);

    // What the program must do before the application object exists.
    struct PlatformChoice {
        // Set QT_QPA_PLATFORM to this before the application object; empty: leave Qt's own choice.
        QByteArray qtPlatform;
        // Non-empty: the program cannot show a window here; one sentence that says what is missing.
        QString missing;
    };
    // Qt runs on xcb, Xwayland's in a Wayland session, unless the user chose a platform plugin.
    // xDisplayReachable is asked only when X is needed and DISPLAY is set.
    static PlatformChoice choosePlatform(const QProcessEnvironment &environment,
                                         const std::function<bool()> &xDisplayReachable);

    static const DesktopSession &current();
    // Once by the composition root at start, before any platform object is made; tests set theirs.
    static void setCurrent(const DesktopSession &session);

    bool operator==(const DesktopSession &) const = default;
};

} // namespace tallowmark
