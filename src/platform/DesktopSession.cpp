#include "platform/DesktopSession.h"

namespace tallowmark {

namespace {

DesktopSession &currentSession()
{
    static DesktopSession session = DesktopSession::fromEnvironment(QProcessEnvironment::systemEnvironment());
    return session;
}

} // namespace

QString DesktopSession::kindName() const
{
    switch (kind) {
    case Kind::wayland:
        return QStringLiteral("Wayland");
    case Kind::x11:
        return QStringLiteral("X11");
    case Kind::none:
        break;
    }
    return QStringLiteral("this session");
}

DesktopSession DesktopSession::fromEnvironment(const QProcessEnvironment &environment)
{
    DesktopSession session;
    const QString type = environment.value(QStringLiteral("XDG_SESSION_TYPE")).trimmed().toLower();
    const bool waylandDisplay = !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
    session.hasXDisplay = !environment.value(QStringLiteral("DISPLAY")).isEmpty();
    // The session's own word first: an X11 session may carry a nested compositor's WAYLAND_DISPLAY.
    if (type == QLatin1String("wayland"))
        session.kind = Kind::wayland;
    else if (type == QLatin1String("x11"))
        session.kind = Kind::x11;
    else if (waylandDisplay)
        session.kind = Kind::wayland;
    else if (session.hasXDisplay)
        session.kind = Kind::x11;
    else
        session.kind = Kind::none;
    session.desktopName = environment.value(QStringLiteral("XDG_CURRENT_DESKTOP")).section(QLatin1Char(':'), 0, 0);
    return session;
}

DesktopSession::PlatformChoice DesktopSession::choosePlatform(const QProcessEnvironment &environment,
                                                             const std::function<bool()> &xDisplayReachable)
{
    PlatformChoice choice;
    // Many Wayland set-ups export QT_QPA_PLATFORM=wayland for every Qt program; the card, panels and
    // their placement need X11, so a Wayland plugin named there is not taken. Any other plugin
    // (offscreen, vnc, xcb) is a deliberate choice and stands.
    const QString named = environment.value(QStringLiteral("QT_QPA_PLATFORM")).trimmed();
    const bool namesWayland = named.section(QLatin1Char(';'), 0, 0).section(QLatin1Char(':'), 0, 0).startsWith(
        QLatin1String("wayland"), Qt::CaseInsensitive);
    if (!named.isEmpty() && !namesWayland)
        return choice;
    const DesktopSession session = fromEnvironment(environment);
    if (namesWayland)
        choice.qtPlatform = "xcb";
    if (session.kind == Kind::wayland) {
        if (!session.hasXDisplay) {
            choice.missing = QStringLiteral(
                "this Wayland session has no Xwayland (DISPLAY is not set), and TallowMark draws its card and "
                "panels through X11; turn Xwayland on in the desktop's settings and start TallowMark again.");
            choice.qtPlatform.clear();
            return choice;
        }
        // Qt's Wayland plugin would be picked when installed; the card, panels and placement need X11.
        choice.qtPlatform = "xcb";
    } else if (session.kind == Kind::none) {
        choice.missing = QStringLiteral(
            "no graphical session was found (neither DISPLAY nor WAYLAND_DISPLAY is set); start TallowMark from "
            "the desktop.");
        choice.qtPlatform.clear();
        return choice;
    }
    if (!xDisplayReachable()) {
        choice.missing = QStringLiteral("the X display ") + environment.value(QStringLiteral("DISPLAY"))
            + QStringLiteral(" does not answer; start TallowMark from the desktop once it runs.");
        choice.qtPlatform.clear();
    }
    return choice;
}

const DesktopSession &DesktopSession::current()
{
    return currentSession();
}

void DesktopSession::setCurrent(const DesktopSession &session)
{
    currentSession() = session;
}

} // namespace tallowmark
