#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace tallowmark {

// One toplevel window of another Wayland client as the compositor describes it.
struct WaylandToplevel {
    QString appId;
    QString title;
    // The window's process where the source knows it (0: it does not; a native window names none).
    qint32 processId = 0;

    bool operator==(const WaylandToplevel &) const = default;
};

// Where a Wayland session tells which native window has the keyboard: the compositor's toplevel
// list (wlroots desktops), KWin's scripting on KDE Plasma, or the accessibility service's window
// events where neither answers (GNOME). Main thread only.
class ActiveToplevelSource : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The session's source: the toplevel list where the compositor offers it, else KWin on a KDE
    // desktop, else the accessibility service's window events; nothing outside a Wayland session.
    static ActiveToplevelSource *shared();

    // The window that has the keyboard, when the desktop says which.
    virtual std::optional<WaylandToplevel> activated() const = 0;
    // The source tells the window in front now (the accessibility service only while its switch is on).
    virtual bool isListening() const { return true; }
    // Every window is known to the source, so no window in front means none has the keyboard; where
    // windows tell of themselves (the accessibility service), one that says nothing may be in front.
    virtual bool knowsEveryWindow() const { return true; }
    // Asked whenever the window in front is read (each card opening among them): a source another
    // program can switch off behind our back (KWin's script unloaded) makes sure it still listens,
    // without waiting, and starts again where it does not.
    virtual void confirmListening() {}

signals:
    // Another window took the keyboard, or none has it now, or the source started or stopped listening.
    void activatedChanged();
    // The window that has the keyboard changed its title.
    void activatedTitleChanged();
};

} // namespace tallowmark
