#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace tallowmark {

// One toplevel window of another Wayland client as the compositor describes it.
struct WaylandToplevel {
    QString appId;
    QString title;

    bool operator==(const WaylandToplevel &) const = default;
};

// Where a Wayland session tells which native window has the keyboard: the compositor's toplevel
// list (wlroots desktops), or KWin's scripting on KDE Plasma. Main thread only.
class ActiveToplevelSource : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The session's source: the toplevel list where the compositor offers it, else KWin on a KDE
    // desktop; nothing where no source answers.
    static ActiveToplevelSource *shared();

    // The window that has the keyboard, when the desktop says which.
    virtual std::optional<WaylandToplevel> activated() const = 0;

signals:
    // Another window took the keyboard, or none has it now.
    void activatedChanged();
    // The window that has the keyboard changed its title.
    void activatedTitleChanged();
};

} // namespace tallowmark
