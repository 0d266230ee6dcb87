#include "platform/linux/wayland/WaylandToplevels.h"

#include <QSocketNotifier>
#include <QTimer>

#include <wayland-client.h>
#include <wlr-foreign-toplevel-management-unstable-v1-client-protocol.h>

#include <cstring>
#include <list>

namespace tallowmark {

namespace {

// Version 3 adds only the parent event, which is read and ignored.
constexpr uint32_t highestManagerVersion = 3;

struct Handle {
    WaylandToplevels::Private *d = nullptr;
    zwlr_foreign_toplevel_handle_v1 *object = nullptr;
    // Changes come in bursts that end with done; only then do they count.
    WaylandToplevel pending;
    bool pendingActivated = false;
    WaylandToplevel current;
    bool activated = false;
    bool announced = false;
};

} // namespace

struct WaylandToplevels::Private {
    WaylandToplevels *owner = nullptr;
    wl_display *display = nullptr;
    wl_registry *registry = nullptr;
    zwlr_foreign_toplevel_manager_v1 *manager = nullptr;
    std::list<Handle> handles;
    QSocketNotifier *notifier = nullptr;
    bool activationChanged = false;
    bool titleChanged = false;
    bool announcementPending = false;

    ~Private()
    {
        for (Handle &handle : handles)
            zwlr_foreign_toplevel_handle_v1_destroy(handle.object);
        if (manager)
            zwlr_foreign_toplevel_manager_v1_destroy(manager);
        if (registry)
            wl_registry_destroy(registry);
        if (display)
            wl_display_disconnect(display);
    }

    const Handle *activatedHandle() const
    {
        for (const Handle &handle : handles) {
            if (handle.announced && handle.activated)
                return &handle;
        }
        return nullptr;
    }

    // Announced on a later turn of the loop, never inside the protocol's callbacks, and once per turn.
    void announce(bool activation, bool title)
    {
        activationChanged = activationChanged || activation;
        titleChanged = titleChanged || title;
        if (!owner || announcementPending || !(activationChanged || titleChanged))
            return;
        announcementPending = true;
        QTimer::singleShot(0, owner, [this] {
            announcementPending = false;
            const bool activation = std::exchange(activationChanged, false);
            const bool title = std::exchange(titleChanged, false);
            if (activation)
                emit owner->activatedChanged();
            else if (title)
                emit owner->activatedTitleChanged();
        });
    }

    void done(Handle &handle)
    {
        const bool wasActivated = handle.announced && handle.activated;
        const bool retitled = handle.current.title != handle.pending.title;
        handle.current = handle.pending;
        handle.activated = handle.pendingActivated;
        handle.announced = true;
        announce(wasActivated != handle.activated, handle.activated && retitled);
    }

    void closed(Handle &handle)
    {
        const bool wasActivated = handle.announced && handle.activated;
        zwlr_foreign_toplevel_handle_v1_destroy(handle.object);
        handles.remove_if([&handle](const Handle &each) { return &each == &handle; });
        announce(wasActivated, false);
    }
};

namespace {

Handle &handleOf(void *data)
{
    return *static_cast<Handle *>(data);
}

void handleTitle(void *data, zwlr_foreign_toplevel_handle_v1 *, const char *title)
{
    handleOf(data).pending.title = QString::fromUtf8(title);
}

void handleAppId(void *data, zwlr_foreign_toplevel_handle_v1 *, const char *appId)
{
    handleOf(data).pending.appId = QString::fromUtf8(appId);
}

void handleOutput(void *, zwlr_foreign_toplevel_handle_v1 *, wl_output *) {}

void handleState(void *data, zwlr_foreign_toplevel_handle_v1 *, wl_array *states)
{
    bool activated = false;
    const auto *values = static_cast<const uint32_t *>(states->data);
    const size_t count = states->size / sizeof(uint32_t);
    for (size_t i = 0; i < count; ++i)
        activated = activated || values[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED;
    handleOf(data).pendingActivated = activated;
}

void handleDone(void *data, zwlr_foreign_toplevel_handle_v1 *)
{
    Handle &handle = handleOf(data);
    handle.d->done(handle);
}

void handleClosed(void *data, zwlr_foreign_toplevel_handle_v1 *)
{
    Handle &handle = handleOf(data);
    handle.d->closed(handle);
}

void handleParent(void *, zwlr_foreign_toplevel_handle_v1 *, zwlr_foreign_toplevel_handle_v1 *) {}

const zwlr_foreign_toplevel_handle_v1_listener handleListener{
    handleTitle, handleAppId, handleOutput, handleOutput, handleState, handleDone, handleClosed, handleParent,
};

void managerToplevel(void *data, zwlr_foreign_toplevel_manager_v1 *, zwlr_foreign_toplevel_handle_v1 *object)
{
    auto *d = static_cast<WaylandToplevels::Private *>(data);
    Handle &handle = d->handles.emplace_back();
    handle.d = d;
    handle.object = object;
    zwlr_foreign_toplevel_handle_v1_add_listener(object, &handleListener, &handle);
}

void managerFinished(void *data, zwlr_foreign_toplevel_manager_v1 *manager)
{
    auto *d = static_cast<WaylandToplevels::Private *>(data);
    zwlr_foreign_toplevel_manager_v1_destroy(manager);
    d->manager = nullptr;
}

const zwlr_foreign_toplevel_manager_v1_listener managerListener{managerToplevel, managerFinished};

void registryGlobal(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    auto *d = static_cast<WaylandToplevels::Private *>(data);
    if (d->manager || std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) != 0)
        return;
    d->manager = static_cast<zwlr_foreign_toplevel_manager_v1 *>(wl_registry_bind(
        registry, name, &zwlr_foreign_toplevel_manager_v1_interface, std::min(version, highestManagerVersion)));
    zwlr_foreign_toplevel_manager_v1_add_listener(d->manager, &managerListener, d);
}

void registryGlobalRemove(void *, wl_registry *, uint32_t) {}

const wl_registry_listener registryListener{registryGlobal, registryGlobalRemove};

} // namespace

WaylandToplevels::WaylandToplevels(std::unique_ptr<Private> data)
    : d(std::move(data))
{
    d->owner = this;
    d->notifier = new QSocketNotifier(wl_display_get_fd(d->display), QSocketNotifier::Read, this);
    QObject::connect(d->notifier, &QSocketNotifier::activated, this, &WaylandToplevels::readEvents);
}

WaylandToplevels::~WaylandToplevels() = default;

WaylandToplevels *WaylandToplevels::shared()
{
    static WaylandToplevels *toplevels = connect().release(); // lives for the whole run
    return toplevels;
}

std::unique_ptr<WaylandToplevels> WaylandToplevels::connect(const QString &display)
{
    auto data = std::make_unique<Private>();
    data->display = wl_display_connect(display.isEmpty() ? nullptr : display.toLocal8Bit().constData());
    if (!data->display)
        return nullptr;
    data->registry = wl_display_get_registry(data->display);
    wl_registry_add_listener(data->registry, &registryListener, data.get());
    // The first round trip names the globals; the second brings the toplevels and their state.
    if (wl_display_roundtrip(data->display) < 0 || !data->manager || wl_display_roundtrip(data->display) < 0)
        return nullptr;
    return std::unique_ptr<WaylandToplevels>(new WaylandToplevels(std::move(data)));
}

void WaylandToplevels::readEvents()
{
    if (wl_display_dispatch(d->display) < 0) {
        // A lost compositor keeps the socket readable for ever; stop listening instead of spinning.
        d->notifier->setEnabled(false);
        d->announce(d->activatedHandle() != nullptr, false);
        for (Handle &handle : d->handles)
            handle.activated = false;
        return;
    }
    wl_display_flush(d->display);
}

std::optional<WaylandToplevel> WaylandToplevels::activated() const
{
    if (const Handle *handle = d->activatedHandle())
        return handle->current;
    return std::nullopt;
}

int WaylandToplevels::count() const
{
    return int(d->handles.size());
}

} // namespace tallowmark

#include "moc_WaylandToplevels.cpp"
