#include "platform/linux/X11HotKeyCenter.h"

#include "platform/KeyCodeTable.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <vector>

namespace tallowmark {

namespace {

constexpr quint32 carbonCommand = 0x100;
constexpr quint32 carbonShift = 0x200;
constexpr quint32 carbonOption = 0x800;
constexpr quint32 carbonControl = 0x1000;

constexpr uint16_t coreModifierMask = 0xff;
// Longer than any keyboard's delay before it starts repeating.
constexpr xcb_timestamp_t repeatWindowMs = 1500;

struct Modifiers {
    uint16_t alt = XCB_MOD_MASK_1;
    uint16_t super = XCB_MOD_MASK_4;
    uint16_t numLock = XCB_MOD_MASK_2;
};

// Which of Mod1..Mod5 carries Alt, Super and Num Lock is the server's choice; read it from the
// modifier map, keeping the usual places where a key is not mapped at all.
Modifiers readModifiers(xcb_connection_t *connection)
{
    Modifiers modifiers;
    auto *mapping = xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr);
    if (!mapping)
        return modifiers;
    xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(connection);
    const xcb_keycode_t *keycodes = xcb_get_modifier_mapping_keycodes(mapping);
    const int perModifier = mapping->keycodes_per_modifier;
    const auto maskHolding = [&](std::initializer_list<xcb_keysym_t> wanted) -> std::optional<uint16_t> {
        for (int modifier = 3; modifier < 8; ++modifier) { // Mod1..Mod5
            for (int i = 0; i < perModifier; ++i) {
                const xcb_keycode_t keycode = keycodes[modifier * perModifier + i];
                if (keycode == 0)
                    continue;
                for (int column = 0; column < 4; ++column) {
                    const xcb_keysym_t keysym = xcb_key_symbols_get_keysym(symbols, keycode, column);
                    for (const xcb_keysym_t candidate : wanted) {
                        if (keysym == candidate)
                            return uint16_t(1u << modifier);
                    }
                }
            }
        }
        return std::nullopt;
    };
    modifiers.alt = maskHolding({XK_Alt_L, XK_Alt_R, XK_Meta_L, XK_Meta_R}).value_or(modifiers.alt);
    modifiers.super = maskHolding({XK_Super_L, XK_Super_R}).value_or(modifiers.super);
    modifiers.numLock = maskHolding({XK_Num_Lock}).value_or(modifiers.numLock);
    xcb_key_symbols_free(symbols);
    std::free(mapping);
    return modifiers;
}

} // namespace

struct X11HotKeyCenter::Private {
    xcb_connection_t *connection = nullptr;
    xcb_window_t root = 0;
    Modifiers modifiers;

    // The registered combination, when there is one.
    std::optional<xcb_keycode_t> keycode;
    uint16_t mask = 0;
    // The combination is down: presses until its release are the keyboard repeating. A release we
    // never saw (another program broke our grab) must not swallow later presses, so a press counts as
    // a repeat only shortly after the previous one; repeats come many times a second.
    bool keyDown = false;
    xcb_timestamp_t lastPressTime = 0;
    // Without detectable auto-repeat the server sends each repeat as a release and a press carrying
    // the same time stamp.
    std::optional<xcb_timestamp_t> releaseTime;

    std::vector<uint16_t> lockVariants() const
    {
        std::vector<uint16_t> variants{0, XCB_MOD_MASK_LOCK};
        if (modifiers.numLock != 0) {
            variants.push_back(modifiers.numLock);
            variants.push_back(uint16_t(modifiers.numLock | XCB_MOD_MASK_LOCK));
        }
        return variants;
    }

    uint16_t maskFor(quint32 carbonModifiers) const
    {
        uint16_t result = 0;
        if (carbonModifiers & carbonCommand)
            result |= XCB_MOD_MASK_CONTROL;
        if (carbonModifiers & carbonShift)
            result |= XCB_MOD_MASK_SHIFT;
        if (carbonModifiers & carbonOption)
            result |= modifiers.alt;
        if (carbonModifiers & carbonControl)
            result |= modifiers.super;
        return result;
    }

    void ungrab(xcb_keycode_t code, uint16_t modifierMask) const
    {
        for (const uint16_t variant : lockVariants())
            xcb_ungrab_key(connection, code, root, uint16_t(modifierMask | variant));
        xcb_flush(connection);
    }

    bool matches(xcb_keycode_t detail, xcb_window_t window, uint16_t state) const
    {
        const uint16_t ignored = uint16_t(XCB_MOD_MASK_LOCK | modifiers.numLock);
        return keycode && detail == *keycode && window == root
            && (state & coreModifierMask & ~ignored) == mask;
    }
};

X11HotKeyCenter::X11HotKeyCenter(QObject *parent)
    : HotKeyCenter(parent)
{
}

X11HotKeyCenter::~X11HotKeyCenter()
{
    unregisterHotKey();
    removeEventHandler();
}

int X11HotKeyCenter::installEventHandler()
{
    if (m_hasEventHandler)
        return noError;
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return keyboardUnavailable;
    // Qt connected to $DISPLAY; its screen number names the root window to grab on.
    char *host = nullptr;
    int display = 0;
    int screenNumber = 0;
    if (!xcb_parse_display(nullptr, &host, &display, &screenNumber))
        screenNumber = 0;
    std::free(host);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 1; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return keyboardUnavailable;

    d = std::make_unique<Private>();
    d->connection = connection;
    d->root = screens.data->root;
    d->modifiers = readModifiers(connection);
    QCoreApplication::instance()->installNativeEventFilter(this);
    m_hasEventHandler = true;
    return noError;
}

void X11HotKeyCenter::removeEventHandler()
{
    if (!m_hasEventHandler)
        return;
    unregisterHotKey();
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
    d.reset();
    m_hasEventHandler = false;
}

bool X11HotKeyCenter::hasHotKey() const
{
    return d && d->keycode.has_value();
}

int X11HotKeyCenter::registerHotKey(quint32 keyCode, quint32 carbonModifiers)
{
    if (!m_hasEventHandler)
        return noEventHandler;
    const std::optional<quint32> xKeyCode = KeyCodeTable::xKeyCode(keyCode);
    const xcb_setup_t *setup = xcb_get_setup(d->connection);
    if (!xKeyCode || *xKeyCode < setup->min_keycode || *xKeyCode > setup->max_keycode)
        return keyNotOnKeyboard;
    const auto code = xcb_keycode_t(*xKeyCode);
    const uint16_t mask = d->maskFor(carbonModifiers);

    // Every variant is asked for before any answer is read: one round trip, not four.
    std::vector<xcb_void_cookie_t> cookies;
    for (const uint16_t variant : d->lockVariants()) {
        cookies.push_back(xcb_grab_key_checked(d->connection, 0, d->root, uint16_t(mask | variant), code,
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    int status = noError;
    for (const xcb_void_cookie_t cookie : cookies) {
        if (xcb_generic_error_t *error = xcb_request_check(d->connection, cookie)) {
            if (status == noError)
                status = error->error_code;
            std::free(error);
        }
    }
    if (status != noError) {
        // Only grabs of ours are released; the other program's stay as they are.
        d->ungrab(code, mask);
        return status;
    }
    d->keycode = code;
    d->mask = mask;
    d->keyDown = false;
    d->releaseTime.reset();
    return noError;
}

void X11HotKeyCenter::unregisterHotKey()
{
    if (!d || !d->keycode)
        return;
    d->ungrab(*d->keycode, d->mask);
    d->keycode.reset();
}

bool X11HotKeyCenter::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (!d || !d->keycode || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    const uint8_t type = event->response_type & 0x7f;
    if (type == XCB_KEY_PRESS) {
        const auto *press = reinterpret_cast<const xcb_key_press_event_t *>(event);
        if (!d->matches(press->detail, press->event, press->state))
            return false;
        const bool repeat = (d->keyDown && xcb_timestamp_t(press->time - d->lastPressTime) < repeatWindowMs)
            || (d->releaseTime && *d->releaseTime == press->time);
        d->keyDown = true;
        d->lastPressTime = press->time;
        d->releaseTime.reset();
        if (!repeat) {
            m_lastPressTimestamp = press->time;
            emit hotKeyPressed();
        }
    } else if (type == XCB_KEY_RELEASE) {
        const auto *release = reinterpret_cast<const xcb_key_release_event_t *>(event);
        if (d->keycode && release->detail == *d->keycode) {
            d->keyDown = false;
            d->releaseTime = release->time;
        }
    }
    // Qt sees the event too: it finds no window of its own for it and keeps only its time stamp.
    return false;
}

} // namespace tallowmark

#include "moc_X11HotKeyCenter.cpp"
