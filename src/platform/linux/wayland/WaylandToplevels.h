#pragma once

#include "platform/linux/wayland/ActiveToplevelSource.h"

#include <memory>
#include <optional>

namespace tallowmark {

// The compositor's list of toplevel windows (zwlr_foreign_toplevel_manager_v1, offered by sway,
// Hyprland, labwc, river, Wayfire), read through a Wayland connection of our own beside Qt's. Its
// events are read through the Qt event loop; nothing polls. Main thread only.
class WaylandToplevels final : public ActiveToplevelSource {
    Q_OBJECT

public:
    ~WaylandToplevels() override;

    // Nothing when there is no compositor on WAYLAND_DISPLAY or it does not list its toplevels.
    static WaylandToplevels *shared();
    // A connection of its own to `display` (a name or a full path; the session's when empty), for tests.
    static std::unique_ptr<WaylandToplevels> connect(const QString &display = QString());

    std::optional<WaylandToplevel> activated() const override;
    int count() const;

    // The connection's state; public only so that the protocol's C callbacks can reach it.
    struct Private;

private:
    explicit WaylandToplevels(std::unique_ptr<Private> d);
    void readEvents();

    std::unique_ptr<Private> d;
};

} // namespace tallowmark
