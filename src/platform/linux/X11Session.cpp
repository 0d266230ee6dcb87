#include "platform/linux/X11Session.h"

#include "platform/linux/XcbReply.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace tallowmark {

namespace {

using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, FreeDeleter>;

// Icons larger than this are not worth their transfer; 256 px holds every size we draw.
constexpr quint32 maximumIconSide = 256;
// _NET_WM_ICON may hold many sizes; a few MiB covers any sane set.
constexpr uint32_t maximumIconLongs = 4 * 1024 * 1024 / 4;
// A capture asks for the window in front, its title and its facts within a fraction of this: once
// the socket was read to its end, the questions after it find nothing new there.
constexpr qint64 freshlyEmptiedNanoseconds = 1'000'000;

// Whether an event was made after the server had answered the request of this sequence number: an
// event carries the low 16 bits of the last request of ours the server had taken by then.
bool madeAfter(const xcb_generic_event_t &event, unsigned int requestSequence)
{
    return int16_t(uint16_t(event.sequence - uint16_t(requestSequence))) >= 0;
}

// Facts that tell no application: no process, class or application id.
bool namesNothing(const X11WindowFacts &facts)
{
    return !facts.pid && facts.wmClassClass.isEmpty() && facts.wmClassInstance.isEmpty() && facts.gtkApplicationId.isEmpty()
        && facts.kdeDesktopFile.isEmpty();
}

} // namespace

struct X11Session::Private {
    xcb_connection_t *connection = nullptr;
    xcb_window_t root = 0;
    xcb_ewmh_connection_t ewmh{};
    xcb_atom_t gtkApplicationId = XCB_ATOM_NONE;
    xcb_atom_t kdeDesktopFile = XCB_ATOM_NONE;
    QSocketNotifier *notifier = nullptr;
    bool activationPending = false;
    bool followsTitle = false;
    // The active window whose property changes we listen to, while following titles.
    xcb_window_t titleWindow = 0;
    bool titlePending = false;
    // Whether the window manager announces the active window, until another one takes over.
    std::optional<bool> supportsActiveWindow;
    // What the server answered last. One capture asks for the window in front, the client list and
    // that window's facts several times over (for its app, then for its title), and each opening of
    // the card asks again for the window it opens over: each answer is a wait for the server. The
    // root's property changes tell of their change, so the reading holds until one comes.
    std::optional<Front> front;
    // The sequence number of the request that read it: what changed after that is told by events.
    unsigned int frontSequence = 0;
    // No window was active at the last reading, and the server has told of no change of the active
    // window since: that holds across turns. Under a Wayland compositor Xwayland names no window
    // while a Wayland window has the keyboard, and each switch would wait for the server to say so.
    bool noneActive = false;
    // Nor does one that names nothing to tell its application by (Xwayland under GNOME names such a
    // window of the compositor's active while a Wayland window has the keyboard): the window named
    // active at the last reading, watched, whose facts hold and name nothing. 0 when there is none.
    xcb_window_t namelessActive = 0;
    QHash<xcb_window_t, X11WindowFacts> facts;
    // The facts of the watched window, read after its watch was set: a change of them is told by an
    // event, so they hold until one comes, the window leaves the client list or is named active anew.
    // The card opens over the same window again and again.
    std::optional<X11WindowFacts> watchedFacts;
    // One of our own windows (the card) is in front: the window watched stays the one behind it, so
    // that it is known to be the same window when it comes back to the front.
    bool ownInFront = false;
    // The watched window was destroyed (its destruction is watched as long as it is), or was no window
    // when its watch was set: the server refused that request, and nothing of the id is heard.
    bool watchedGone = false;
    // The request that set the watch, whose refusal tells that the id was no window then.
    unsigned int watchSequence = 0;
    // The watched window's title and frame, asked for with the window in front (one wait for all):
    // whoever reads the window in front reads these of it next. Its property and structure changes
    // (a window manager tells a client of a move of its frame, as ICCCM asks) end them.
    struct Look {
        xcb_window_t window = 0;
        std::optional<QString> title;
        std::optional<QRect> frame;
    };
    std::optional<Look> watchedLook;
    // The sequence number of the request that read the look: what changed after that is told by events.
    unsigned int lookSequence = 0;
    quint64 frontReadings = 0;
    bool forgetPosted = false;
    // When the socket was last read to its end: with an answer (the server sent everything before it
    // first) or by reading events until none was left. Invalid before the first.
    QElapsedTimer emptied;

    struct LookCookies {
        xcb_window_t window;
        xcb_get_property_cookie_t netName;
        xcb_get_property_cookie_t icccmName;
        xcb_get_geometry_cookie_t geometry;
        xcb_translate_coordinates_cookie_t origin;
    };

    ~Private()
    {
        if (connection) {
            xcb_ewmh_connection_wipe(&ewmh);
            xcb_disconnect(connection);
        }
    }

    xcb_get_property_cookie_t request(xcb_window_t window, xcb_atom_t atom, uint32_t longs = 1024) const
    {
        return xcb_get_property(connection, 0, window, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, longs);
    }

    PropertyReply reply(xcb_get_property_cookie_t cookie) const
    {
        xcb_generic_error_t *error = nullptr;
        PropertyReply result(xcb_get_property_reply(connection, cookie, &error));
        std::free(error);
        if (result && result->type == XCB_ATOM_NONE)
            return nullptr;
        return result;
    }

    static QByteArray bytes(const PropertyReply &property)
    {
        if (!property || property->format != 8)
            return {};
        return QByteArray(static_cast<const char *>(xcb_get_property_value(property.get())),
                          xcb_get_property_value_length(property.get()));
    }

    static std::optional<uint32_t> cardinal(const PropertyReply &property)
    {
        if (!property || property->format != 32 || xcb_get_property_value_length(property.get()) < 4)
            return std::nullopt;
        return *static_cast<const uint32_t *>(xcb_get_property_value(property.get()));
    }

    static QList<uint32_t> cardinals(const PropertyReply &property)
    {
        if (!property || property->format != 32)
            return {};
        const auto *data = static_cast<const uint32_t *>(xcb_get_property_value(property.get()));
        const int count = xcb_get_property_value_length(property.get()) / 4;
        // In one copy: a window's icon is tens of thousands of them.
        return QList<uint32_t>(data, data + count);
    }

    QString text(const PropertyReply &property) const
    {
        QByteArray raw = bytes(property);
        while (raw.endsWith('\0'))
            raw.chop(1);
        if (property && property->type == XCB_ATOM_STRING)
            return QString::fromLatin1(raw);
        return QString::fromUtf8(raw);
    }

    LookCookies requestLook(xcb_window_t window) const
    {
        return {window, request(window, ewmh._NET_WM_NAME), request(window, XCB_ATOM_WM_NAME),
                xcb_get_geometry(connection, window), xcb_translate_coordinates(connection, window, root, 0, 0)};
    }

    Look readLook(const LookCookies &cookies) const
    {
        Look look;
        look.window = cookies.window;
        const PropertyReply netName = reply(cookies.netName);
        const PropertyReply icccmName = reply(cookies.icccmName);
        if (netName && netName->format == 8)
            look.title = text(netName);
        else if (icccmName && icccmName->format == 8)
            look.title = text(icccmName);
        std::unique_ptr<xcb_get_geometry_reply_t, FreeDeleter> geometry(
            xcb_get_geometry_reply(connection, cookies.geometry, nullptr));
        std::unique_ptr<xcb_translate_coordinates_reply_t, FreeDeleter> origin(
            xcb_translate_coordinates_reply(connection, cookies.origin, nullptr));
        if (geometry && origin)
            look.frame = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        return look;
    }
};

X11Session::X11Session(std::unique_ptr<Private> data)
    : d(std::move(data))
{
    d->notifier = new QSocketNotifier(xcb_get_file_descriptor(d->connection), QSocketNotifier::Read, this);
    connect(d->notifier, &QSocketNotifier::activated, this, [this] { readEvents(EventRead::once); });
}

X11Session::~X11Session() = default;

X11Session *X11Session::shared()
{
    static X11Session *session = []() -> X11Session * {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return nullptr;
        auto data = std::make_unique<Private>();
        int screenNumber = 0;
        xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
        if (!connection || xcb_connection_has_error(connection)) {
            if (connection)
                xcb_disconnect(connection);
            return nullptr;
        }
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; i < screenNumber && screens.rem; ++i)
            xcb_screen_next(&screens);
        if (!screens.rem) {
            xcb_disconnect(connection);
            return nullptr;
        }
        data->connection = connection;
        data->root = screens.data->root;

        xcb_intern_atom_cookie_t *ewmhCookies = xcb_ewmh_init_atoms(connection, &data->ewmh);
        const auto gtkCookie = xcb_intern_atom(connection, 0, 18, "_GTK_APPLICATION_ID");
        const auto kdeCookie = xcb_intern_atom(connection, 0, 24, "_KDE_NET_WM_DESKTOP_FILE");
        if (!xcb_ewmh_init_atoms_replies(&data->ewmh, ewmhCookies, nullptr)) {
            data->connection = nullptr;
            xcb_disconnect(connection);
            return nullptr;
        }
        for (auto [cookie, atom] : {std::pair{gtkCookie, &data->gtkApplicationId}, std::pair{kdeCookie, &data->kdeDesktopFile}}) {
            if (xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr)) {
                *atom = reply->atom;
                std::free(reply);
            }
        }
        // Active-window changes arrive as property changes of the root window.
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection, data->root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
        return new X11Session(std::move(data)); // lives for the whole run
    }();
    return session;
}

bool X11Session::displayAnswers()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool answers = connection != nullptr && xcb_connection_has_error(connection) == 0;
    if (connection)
        xcb_disconnect(connection);
    return answers;
}

// An answer is read after every event the server sent before it, so after one nothing of them is
// left in the socket: the events xcb has already taken are enough.
void X11Session::readEvents(EventRead read)
{
    if (read == EventRead::all && d->emptied.isValid() && d->emptied.nsecsElapsed() < freshlyEmptiedNanoseconds)
        read = EventRead::queued;
    xcb_generic_event_t *first = read == EventRead::queued || read == EventRead::answered
        ? xcb_poll_for_queued_event(d->connection)
        : xcb_poll_for_event(d->connection);
    if (xcb_connection_has_error(d->connection)) {
        std::free(first);
        // A lost server keeps the socket readable for ever; stop listening instead of spinning.
        d->notifier->setEnabled(false);
        return;
    }
    bool activated = false;
    bool retitled = false;
    bool managerChanged = false;
    const auto next = [this, read] {
        return read == EventRead::all ? xcb_poll_for_event(d->connection) : xcb_poll_for_queued_event(d->connection);
    };
    for (xcb_generic_event_t *event = first; event; event = next()) {
        const uint8_t type = event->response_type & 0x7f;
        if (type == 0) {
            // A window manager can leave a closed window's id named active, and the server give that id
            // to a new window later: the watch set while it was no window hears nothing of the new one.
            const auto *error = reinterpret_cast<xcb_generic_error_t *>(event);
            if (error->full_sequence == d->watchSequence && d->titleWindow != 0) {
                d->watchedGone = true;
                d->watchedFacts.reset();
                d->watchedLook.reset();
            }
        } else if (type == XCB_DESTROY_NOTIFY) {
            const auto *destroy = reinterpret_cast<xcb_destroy_notify_event_t *>(event);
            if (destroy->window == d->titleWindow && d->titleWindow != 0) {
                d->watchedGone = true;
                d->watchedFacts.reset();
            }
            if (d->watchedLook && destroy->window == d->watchedLook->window)
                d->watchedLook.reset();
        } else if (type == XCB_CONFIGURE_NOTIFY || type == XCB_REPARENT_NOTIFY || type == XCB_GRAVITY_NOTIFY) {
            // The frame moved or changed size (the window manager's own notice of a move included).
            const xcb_window_t window = type == XCB_CONFIGURE_NOTIFY
                ? reinterpret_cast<xcb_configure_notify_event_t *>(event)->window
                : type == XCB_REPARENT_NOTIFY ? reinterpret_cast<xcb_reparent_notify_event_t *>(event)->window
                                              : reinterpret_cast<xcb_gravity_notify_event_t *>(event)->window;
            if (d->watchedLook && window == d->watchedLook->window && madeAfter(*event, d->lookSequence))
                d->watchedLook.reset();
        } else if (type == XCB_PROPERTY_NOTIFY) {
            const auto *notify = reinterpret_cast<xcb_property_notify_event_t *>(event);
            if (notify->window == d->root && notify->atom == d->ewmh._NET_ACTIVE_WINDOW) {
                activated = true;
                if (madeAfter(*event, d->frontSequence)) {
                    d->front.reset();
                    d->noneActive = false;
                    d->namelessActive = 0;
                }
            } else if (notify->window == d->root
                       && (notify->atom == d->ewmh._NET_CLIENT_LIST_STACKING || notify->atom == d->ewmh._NET_CLIENT_LIST)) {
                if (madeAfter(*event, d->frontSequence))
                    d->front.reset();
            } else if (notify->window == d->root
                       && (notify->atom == d->ewmh._NET_SUPPORTED || notify->atom == d->ewmh._NET_SUPPORTING_WM_CHECK)) {
                d->supportsActiveWindow.reset();
                d->noneActive = false;
                d->namelessActive = 0;
                managerChanged = true;
            } else if (notify->window == d->titleWindow && d->titleWindow != 0) {
                if (notify->atom == d->ewmh._NET_WM_NAME || notify->atom == XCB_ATOM_WM_NAME) {
                    // The window behind our own has no title in front to tell of.
                    retitled = retitled || !d->ownInFront;
                    if (madeAfter(*event, d->lookSequence))
                        d->watchedLook.reset();
                } else if (notify->atom == d->ewmh._NET_WM_PID || notify->atom == XCB_ATOM_WM_CLASS
                         || notify->atom == d->gtkApplicationId || notify->atom == d->kdeDesktopFile) {
                    d->watchedFacts.reset();
                }
            }
        }
        std::free(event);
    }
    if (read == EventRead::answered || read == EventRead::all)
        d->emptied.start();
    // Both are delivered on a later turn of the loop, never inside a request of ours, and once per
    // turn however many changes came in.
    if (managerChanged)
        QTimer::singleShot(0, this, &X11Session::windowManagerChanged);
    if (activated && !d->activationPending) {
        const auto announce = [this] {
            // The listeners only queue their work, which finds the window in front already read and
            // its title watched.
            emit activeWindowChanged();
            if (d->followsTitle)
                watchTitleOf(activeWindow());
        };
        if (read == EventRead::once) {
            // The notifier's own turn, inside no request of ours: told now, not from a call queued
            // for the next turn (a wakeup of the loop less at each activation).
            announce();
        } else {
            d->activationPending = true;
            QTimer::singleShot(0, this, [this, announce] {
                d->activationPending = false;
                announce();
            });
        }
    }
    if (retitled && !d->titlePending) {
        d->titlePending = true;
        QTimer::singleShot(0, this, [this] {
            d->titlePending = false;
            emit activeWindowTitleChanged();
        });
    }
}

void X11Session::followActiveWindowTitle()
{
    if (d->followsTitle)
        return;
    d->followsTitle = true;
    watchTitleOf(activeWindow());
}

void X11Session::watchTitleOf(quint32 window)
{
    // The root's own mask (active-window changes) is never touched here.
    if (window == d->root)
        window = 0;
    // Our own window (the card) in front, or none for a moment as the keyboard moves: its title and
    // facts are ours. The window behind it stays watched, so that it is known to be the same when it
    // is in front again.
    if (window == 0 || isOwnWindow(window)) {
        d->ownInFront = true;
        return;
    }
    const bool backFromOwn = d->ownInFront && window == d->titleWindow && !d->watchedGone;
    d->ownInFront = false;
    // Back from behind our own window without having been destroyed meanwhile: its facts still hold,
    // and its watch is in place.
    if (backFromOwn)
        return;
    d->watchedGone = false;
    // Another client's window: the event mask set here is this connection's own and leaves the
    // window's other listeners alone. A window already gone only earns an error event.
    // The window watched already is asked again: named active anew, it may be a new window under the
    // id of a closed one, as a new client is often given a closed client's ids.
    if (d->titleWindow != 0 && d->titleWindow != window) {
        const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
        xcb_change_window_attributes(d->connection, d->titleWindow, XCB_CW_EVENT_MASK, &none);
    }
    d->titleWindow = window;
    d->watchedFacts.reset();
    if (d->watchedLook && d->watchedLook->window != window)
        d->watchedLook.reset();
    // Its destruction is watched from the start, before anything of it is read (the server does our
    // requests in order): set only once our own window came in front, the watch could reach the server
    // after the window was closed and another made under its id, and the old facts would hold.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    d->watchSequence = xcb_change_window_attributes(d->connection, window, XCB_CW_EVENT_MASK, &mask).sequence;
    xcb_flush(d->connection);
    // A flush may take in what the server sent meanwhile, which the socket then no longer tells of.
    readEvents(EventRead::queued);
}

bool X11Session::isOwnWindow(quint32 window)
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.cbegin(), windows.cend(), [window](const QWindow *candidate) {
        return candidate->handle() != nullptr && candidate->winId() == window;
    });
}

// Asked at every trigger; the list changes only when another window manager takes over and
// writes its own, which the root's property changes tell.
bool X11Session::supportsActiveWindow()
{
    if (d->supportsActiveWindow)
        readEvents(EventRead::all);
    if (d->supportsActiveWindow)
        return *d->supportsActiveWindow;
    const PropertyReply supported = d->reply(d->request(d->root, d->ewmh._NET_SUPPORTED, 4096));
    const bool result = Private::cardinals(supported).contains(d->ewmh._NET_ACTIVE_WINDOW);
    d->supportsActiveWindow = result;
    readEvents(EventRead::answered);
    return result;
}

bool X11Session::knownNoneActive()
{
    if (!d->noneActive && d->namelessActive == 0)
        return false;
    // A change the server told of since the reading ends it: the events waiting are read first.
    readEvents(EventRead::all);
    if (d->noneActive)
        return true;
    // A change of its facts ends their watch.
    const xcb_window_t nameless = d->namelessActive;
    return nameless != 0 && nameless == d->titleWindow && d->watchedFacts && namesNothing(*d->watchedFacts)
        && !isOwnWindow(nameless);
}

quint32 X11Session::activeWindow()
{
    return front().activeWindow;
}

QList<quint32> X11Session::clientWindows()
{
    return front().clientWindows;
}

// Both are asked for in one wait: whoever wants the one wants the other in the same turn. So are
// the title and frame of the window watched, which is the window in front again and again (the card
// opens over the same window, and comes back to it): a capture reads them next, unless they hold.
X11Session::Front X11Session::front()
{
    if (d->front) {
        // A change the server told of since the reading ends it: the events waiting are read first.
        readEvents(EventRead::all);
        if (d->front)
            return *d->front;
    }
    ++d->frontReadings;
    const auto activeCookie = d->request(d->root, d->ewmh._NET_ACTIVE_WINDOW);
    const auto stackingCookie = d->request(d->root, d->ewmh._NET_CLIENT_LIST_STACKING, 65536);
    // Also while our own window is in front: the one watched behind it is in front again next.
    const xcb_window_t watched = d->titleWindow;
    std::optional<Private::LookCookies> lookCookies;
    if (watched != 0 && !lookHolds(watched))
        lookCookies = d->requestLook(watched);
    const PropertyReply active = d->reply(activeCookie);
    PropertyReply list = d->reply(stackingCookie);
    if (lookCookies) {
        d->watchedLook = d->readLook(*lookCookies);
        d->lookSequence = activeCookie.sequence;
    }
    if (!list)
        list = d->reply(d->request(d->root, d->ewmh._NET_CLIENT_LIST, 65536));
    const Front front{Private::cardinal(active).value_or(0), Private::cardinals(list)};
    // A window closed: its id may be given to another client's window.
    if (!front.clientWindows.isEmpty() && !front.clientWindows.contains(d->titleWindow))
        d->watchedFacts.reset();
    d->front = front;
    d->frontSequence = activeCookie.sequence;
    d->noneActive = front.activeWindow == 0;
    d->namelessActive = 0;
    // Nothing of it is forgotten at the next turn (only facts are): no call is queued for it.
    readEvents(EventRead::answered);
    return front;
}

quint64 X11Session::frontReadings() const
{
    return d->frontReadings;
}

// Only a window whose watch holds: the server tells of nothing of a window that was gone when its
// watch was set, and a new window may come under its id.
bool X11Session::lookHolds(quint32 window) const
{
    return window != 0 && d->watchedLook && d->watchedLook->window == window && window == d->titleWindow
        && !d->watchedGone;
}

void X11Session::forgetAtNextTurn()
{
    if (d->forgetPosted)
        return;
    d->forgetPosted = true;
    QMetaObject::invokeMethod(this, [this] {
        d->forgetPosted = false;
        d->facts.clear();
    }, Qt::QueuedConnection);
}

X11WindowFacts X11Session::facts(quint32 window)
{
    const bool watched = window != 0 && window == d->titleWindow;
    const auto keepIfNameless = [this, watched, window](const X11WindowFacts &facts) {
        if (watched && d->watchedFacts && d->front && d->front->activeWindow == window && namesNothing(facts))
            d->namelessActive = window;
    };
    if (watched && d->watchedFacts) {
        keepIfNameless(*d->watchedFacts);
        return *d->watchedFacts;
    }
    if (const auto known = d->facts.constFind(window); known != d->facts.cend())
        return *known;
    const auto pidCookie = d->request(window, d->ewmh._NET_WM_PID);
    const auto classCookie = d->request(window, XCB_ATOM_WM_CLASS);
    const auto gtkCookie = d->request(window, d->gtkApplicationId);
    const auto kdeCookie = d->request(window, d->kdeDesktopFile);

    X11WindowFacts facts;
    if (const auto pid = Private::cardinal(d->reply(pidCookie)); pid && *pid > 0 && *pid <= 0x7fffffffu)
        facts.pid = static_cast<qint32>(*pid);
    const QByteArray wmClass = Private::bytes(d->reply(classCookie));
    const QList<QByteArray> parts = wmClass.split('\0');
    if (!parts.isEmpty())
        facts.wmClassInstance = QString::fromLatin1(parts.value(0));
    if (parts.size() > 1)
        facts.wmClassClass = QString::fromLatin1(parts.value(1));
    facts.gtkApplicationId = d->text(d->reply(gtkCookie));
    facts.kdeDesktopFile = d->text(d->reply(kdeCookie));
    d->facts.insert(window, facts);
    if (watched && !d->watchedGone)
        d->watchedFacts = facts;
    keepIfNameless(facts);
    forgetAtNextTurn();
    readEvents(EventRead::answered);
    return facts;
}

void X11Session::forgetFacts(quint32 window)
{
    d->facts.remove(window);
    if (window == d->titleWindow)
        d->watchedFacts.reset();
}

std::optional<QString> X11Session::title(quint32 window)
{
    if (lookHolds(window)) {
        // Its title changes are watched: one told of since the reading ends it.
        readEvents(EventRead::all);
        if (lookHolds(window))
            return d->watchedLook->title;
    }
    const auto netCookie = d->request(window, d->ewmh._NET_WM_NAME);
    const auto icccmCookie = d->request(window, XCB_ATOM_WM_NAME);
    const PropertyReply netName = d->reply(netCookie);
    const PropertyReply icccmName = d->reply(icccmCookie);
    readEvents(EventRead::answered);
    if (netName && netName->format == 8)
        return d->text(netName);
    if (icccmName && icccmName->format == 8)
        return d->text(icccmName);
    return std::nullopt;
}

X11WindowPlacement X11Session::placement(quint32 window)
{
    const auto attributesCookie = xcb_get_window_attributes(d->connection, window);
    const auto typeCookie = d->request(window, d->ewmh._NET_WM_WINDOW_TYPE);
    const auto stateCookie = d->request(window, d->ewmh._NET_WM_STATE);

    X11WindowPlacement placement;
    if (auto *attributes = xcb_get_window_attributes_reply(d->connection, attributesCookie, nullptr)) {
        placement.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
    }
    const QList<uint32_t> types = Private::cardinals(d->reply(typeCookie));
    const QList<uint32_t> states = Private::cardinals(d->reply(stateCookie));
    readEvents(EventRead::answered);

    const auto &e = d->ewmh;
    if (states.contains(e._NET_WM_STATE_HIDDEN))
        placement.viewable = false;
    const xcb_atom_t type = types.isEmpty() ? e._NET_WM_WINDOW_TYPE_NORMAL : types.first();
    if (type == e._NET_WM_WINDOW_TYPE_DESKTOP) {
        placement.desktop = true;
        placement.layer = -1;
    } else if (type == e._NET_WM_WINDOW_TYPE_DOCK) {
        placement.layer = 20;
    } else if (type == e._NET_WM_WINDOW_TYPE_MENU || type == e._NET_WM_WINDOW_TYPE_DROPDOWN_MENU
               || type == e._NET_WM_WINDOW_TYPE_POPUP_MENU || type == e._NET_WM_WINDOW_TYPE_TOOLTIP
               || type == e._NET_WM_WINDOW_TYPE_NOTIFICATION || type == e._NET_WM_WINDOW_TYPE_COMBO
               || type == e._NET_WM_WINDOW_TYPE_DND) {
        placement.layer = 101;
    } else if (type == e._NET_WM_WINDOW_TYPE_UTILITY || type == e._NET_WM_WINDOW_TYPE_TOOLBAR
               || type == e._NET_WM_WINDOW_TYPE_SPLASH || states.contains(e._NET_WM_STATE_ABOVE)) {
        placement.layer = 3;
    }
    return placement;
}

QImage X11Session::icon(quint32 window)
{
    const PropertyReply property = d->reply(d->request(window, d->ewmh._NET_WM_ICON, maximumIconLongs));
    readEvents(EventRead::answered);
    const QList<uint32_t> data = Private::cardinals(property);
    qsizetype bestOffset = -1;
    quint32 bestWidth = 0;
    quint32 bestHeight = 0;
    for (qsizetype offset = 0; offset + 2 <= data.size();) {
        const quint32 width = data[offset];
        const quint32 height = data[offset + 1];
        if (width == 0 || height == 0 || width > 4096 || height > 4096)
            break;
        const qsizetype pixels = qsizetype(width) * height;
        if (offset + 2 + pixels > data.size())
            break;
        const bool fits = width <= maximumIconSide && height <= maximumIconSide;
        const bool bestFits = bestWidth <= maximumIconSide && bestHeight <= maximumIconSide;
        const bool better = bestOffset < 0 || (fits && !bestFits)
            || (fits == bestFits && (fits ? width * height > bestWidth * bestHeight : width * height < bestWidth * bestHeight));
        if (better) {
            bestOffset = offset;
            bestWidth = width;
            bestHeight = height;
        }
        offset += 2 + pixels;
    }
    if (bestOffset < 0)
        return {};
    QImage image(int(bestWidth), int(bestHeight), QImage::Format_ARGB32);
    for (quint32 y = 0; y < bestHeight; ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(int(y)));
        for (quint32 x = 0; x < bestWidth; ++x)
            line[x] = data[bestOffset + 2 + qsizetype(y) * bestWidth + x];
    }
    return image;
}

std::optional<QRect> X11Session::frame(quint32 window)
{
    if (lookHolds(window)) {
        // Its moves and size changes are watched: one told of since the reading ends it.
        readEvents(EventRead::all);
        if (lookHolds(window))
            return d->watchedLook->frame;
    }
    const auto geometryCookie = xcb_get_geometry(d->connection, window);
    const auto originCookie = xcb_translate_coordinates(d->connection, window, d->root, 0, 0);
    std::unique_ptr<xcb_get_geometry_reply_t, FreeDeleter> geometry(
        xcb_get_geometry_reply(d->connection, geometryCookie, nullptr));
    std::unique_ptr<xcb_translate_coordinates_reply_t, FreeDeleter> origin(
        xcb_translate_coordinates_reply(d->connection, originCookie, nullptr));
    readEvents(EventRead::answered);
    if (!geometry || !origin)
        return std::nullopt;
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

} // namespace tallowmark

#include "moc_X11Session.cpp"
