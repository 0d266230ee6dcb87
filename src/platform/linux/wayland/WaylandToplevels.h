#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace tallowmark {

// One toplevel window of another Wayland client as the compositor describes it.
struct WaylandToplevel {
    QString appId;
    QString title;

    bool operator==(const WaylandToplevel &) const = default;
};

// The compositor's list of toplevel windows (zwlr_foreign_toplevel_manager_v1, offered by sway,
// Hyprland, labwc, river, Wayfire), read through a Wayland connection of our own beside Qt's. Its
// events are read through the Qt event loop; nothing polls. Main thread only.
class WaylandToplevels final : public QObject {
    Q_OBJECT

public:
    ~WaylandToplevels() override;

    // Nothing when there is no compositor on WAYLAND_DISPLAY or it does not list its toplevels.
    static WaylandToplevels *shared();
    // A connection of its own to `display` (a name or a full path; the session's when empty), for tests.
    static std::unique_ptr<WaylandToplevels> connect(const QString &display = QString());

    // The window that has the keyboard, when the compositor says which.
    std::optional<WaylandToplevel> activated() const;
    int count() const;

    // The connection's state; public only so that the protocol's C callbacks can reach it.
    struct Private;

signals:
    // Another window took the keyboard, or none has it now.
    void activatedChanged();
    // The window that has the keyboard changed its title.
    void activatedTitleChanged();

private:
    explicit WaylandToplevels(std::unique_ptr<Private> d);
    void readEvents();

    std::unique_ptr<Private> d;
};

} // namespace tallowmark
