#include "support/WaylandVirtualKeyboard.h"

#include "support/WaylandSeatGlobals.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace tallowmark {

namespace {

// The virtual keyboard protocol's two interfaces, as its description gives them (no generated code:
// three requests are all the test sends).
extern const wl_interface virtualKeyboardInterface;

const wl_interface *noTypes[] = {nullptr, nullptr, nullptr, nullptr};
const wl_interface *createTypes[] = {&wl_seat_interface, &virtualKeyboardInterface};

const wl_message virtualKeyboardRequests[] = {
    {"keymap", "uhu", noTypes},
    {"key", "uuu", noTypes},
    {"modifiers", "uuuu", noTypes},
    {"destroy", "", noTypes},
};
const wl_message virtualKeyboardManagerRequests[] = {
    {"create_virtual_keyboard", "on", createTypes},
};

const wl_interface virtualKeyboardInterface = {"zwp_virtual_keyboard_v1", 1, 4, virtualKeyboardRequests, 0, nullptr};
const wl_interface virtualKeyboardManagerInterface = {
    "zwp_virtual_keyboard_manager_v1", 1, 1, virtualKeyboardManagerRequests, 0, nullptr};

enum Request : quint32 { keymapRequest = 0, keyRequest = 1, destroyRequest = 3 };
constexpr quint32 keymapFormatXkbV1 = 1;
constexpr quint32 released = 0;
constexpr quint32 pressed = 1;
// Evdev codes are X11 key codes less 8.
constexpr quint32 evdevOffset = 8;

} // namespace

struct WaylandVirtualKeyboard::Data {
    WaylandSeatGlobals globals{virtualKeyboardManagerInterface};
    wl_proxy *keyboard = nullptr;
    xkb_context *context = nullptr;
    xkb_keymap *keymap = nullptr;
    quint32 time = 0;
};

namespace {

// Hands the keymap's text to the compositor in a memory file.
bool sendKeymap(wl_proxy *keyboard, xkb_keymap *keymap)
{
    char *text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    if (!text)
        return false;
    const size_t size = std::strlen(text) + 1;
    const int fd = memfd_create("tallowmark-test-keymap", MFD_CLOEXEC);
    const bool written = fd >= 0 && ::write(fd, text, size) == ssize_t(size);
    std::free(text);
    if (written)
        wl_proxy_marshal_flags(keyboard, keymapRequest, nullptr, 1, 0, keymapFormatXkbV1, fd, quint32(size));
    if (fd >= 0)
        ::close(fd);
    return written;
}

} // namespace

WaylandVirtualKeyboard::WaylandVirtualKeyboard()
    : d(std::make_unique<Data>())
{
    d->context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names us{"evdev", "pc105", "us", "", ""};
    d->keymap = d->context ? xkb_keymap_new_from_names(d->context, &us, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
    if (!d->globals.manager || !d->globals.seat || !d->keymap)
        return;
    d->keyboard = wl_proxy_marshal_flags(static_cast<wl_proxy *>(d->globals.manager), 0, &virtualKeyboardInterface, 1,
                                         0, d->globals.seat, nullptr);
    if (!sendKeymap(d->keyboard, d->keymap) || wl_display_roundtrip(d->globals.display) < 0) {
        wl_proxy_marshal_flags(d->keyboard, destroyRequest, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
        d->keyboard = nullptr;
    }
}

WaylandVirtualKeyboard::~WaylandVirtualKeyboard()
{
    if (d->keyboard)
        wl_proxy_marshal_flags(d->keyboard, destroyRequest, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
    xkb_keymap_unref(d->keymap);
    xkb_context_unref(d->context);
}

bool WaylandVirtualKeyboard::isValid() const
{
    return d->keyboard != nullptr;
}

bool WaylandVirtualKeyboard::typeLine(const QString &text)
{
    if (!d->keyboard)
        return false;
    for (const char32_t character : text.toUcs4()) {
        if (!tap(xkb_utf32_to_keysym(character)))
            return false;
    }
    return tap(XKB_KEY_Return);
}

// Presses and releases the key that gives the keysym on the first or (with Shift held) the second
// level of the layout, and waits until the compositor has both.
bool WaylandVirtualKeyboard::tap(quint32 keysym)
{
    const xkb_keycode_t shift = xkb_keymap_key_by_name(d->keymap, "LFSH");
    for (xkb_keycode_t code = xkb_keymap_min_keycode(d->keymap); code <= xkb_keymap_max_keycode(d->keymap); ++code) {
        for (xkb_level_index_t level : {0u, 1u}) {
            const xkb_keysym_t *syms = nullptr;
            if (xkb_keymap_key_get_syms_by_level(d->keymap, code, 0, level, &syms) != 1 || syms[0] != keysym)
                continue;
            const auto send = [&](xkb_keycode_t key, quint32 state) {
                d->time += 10;
                wl_proxy_marshal_flags(d->keyboard, keyRequest, nullptr, 1, 0, d->time, key - evdevOffset, state);
            };
            if (level == 1)
                send(shift, pressed);
            send(code, pressed);
            send(code, released);
            if (level == 1)
                send(shift, released);
            return wl_display_roundtrip(d->globals.display) >= 0;
        }
    }
    return false;
}

} // namespace tallowmark
