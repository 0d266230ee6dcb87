#pragma once

// Another program holding the clipboard, for the benches that paste: its data under one target, in
// one property or in parts (INCR), answered from a thread of its own on a connection of its own.

#include "XcbSupport.h"

#include <xcb/xcb.h>

#include <sys/select.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace benchclip {

using benchxcb::atom;

struct Offer {
    std::string target;
    // What it gives: `size` bytes, from `data` when set, else `pattern` repeated.
    size_t size = 0;
    std::string data;
    bool incremental = false;
    // Put together on the reader's window before the clipboard is taken, and handed over at the
    // request at once (RotateProperties): the X server takes seconds to grow a property of 100 MB
    // (every append copies it whole), far past the reader's answer deadline.
    bool prebuilt = false;
};

// The window the program reads the clipboard into, as the first request for the offered type named it.
inline xcb_window_t readerWindow = 0;

class Owner {
public:
    explicit Owner(Offer offer)
        : m_offer(std::move(offer))
    {
        m_c = xcb_connect(nullptr, nullptr);
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        m_window = xcb_generate_id(m_c);
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        m_clipboard = atom(m_c, "CLIPBOARD");
        m_targets = atom(m_c, "TARGETS");
        m_target = atom(m_c, m_offer.target.c_str());
        m_incr = atom(m_c, "INCR");
        if (m_offer.prebuilt)
            prebuild();
        xcb_set_selection_owner(m_c, m_window, m_clipboard, XCB_CURRENT_TIME);
        xcb_flush(m_c);
        m_thread = std::thread([this] { run(); });
    }
    ~Owner()
    {
        m_stop = true;
        m_thread.join();
        if (m_spare)
            xcb_delete_property(m_c, readerWindow, m_spare);
        xcb_disconnect(m_c);
    }
    size_t sent() const { return m_sent; }
    // Milliseconds the X server took to put the prebuilt property together; negative when it could not.
    double prebuiltMs() const { return m_prebuiltMs; }

private:
    // The whole value under a spare name on the reader's window, in pieces near the largest request
    // (BIG-REQUESTS: 4,194,303 units of 4 bytes, 16 MB), each checked.
    void prebuild()
    {
        if (!readerWindow) {
            m_prebuiltMs = -1;
            return;
        }
        m_spare = atom(m_c, "PASTE_COST_PREBUILT");
        const auto start = std::chrono::steady_clock::now();
        for (size_t offset = 0; offset < m_offer.size; offset += 15 << 20) {
            const std::string part = piece(offset, 15 << 20);
            xcb_generic_error_t *error = xcb_request_check(
                m_c, xcb_change_property_checked(m_c, offset == 0 ? XCB_PROP_MODE_REPLACE : XCB_PROP_MODE_APPEND,
                                                 readerWindow, m_spare, m_target, 8, uint32_t(part.size()),
                                                 part.data()));
            if (error) {
                std::fprintf(stderr, "paste_cost: the X server refused a part at %zu MB (error %d)\n", offset >> 20,
                             error->error_code);
                std::free(error);
                m_prebuiltMs = -1;
                return;
            }
        }
        m_prebuiltMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

    // The bytes from `offset`, at most `length`.
    std::string piece(size_t offset, size_t length) const
    {
        length = std::min(length, m_offer.size - offset);
        if (!m_offer.data.empty())
            return m_offer.data.substr(offset, length);
        static const std::string sentence = "The quick brown fox jumps over the lazy dog. ";
        std::string out;
        out.reserve(length);
        while (out.size() < length)
            out += sentence[(offset + out.size()) % sentence.size()];
        return out;
    }
    void run()
    {
        const int socket = xcb_get_file_descriptor(m_c);
        while (!m_stop) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_c)) {
                handle(event);
                std::free(event);
            }
            if (xcb_connection_has_error(m_c))
                return;
            fd_set read;
            FD_ZERO(&read);
            FD_SET(socket, &read);
            timeval wait{0, 20000};
            select(socket + 1, &read, nullptr, nullptr, &wait);
        }
    }
    void handle(xcb_generic_event_t *event)
    {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_PROPERTY_NOTIFY) {
            const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
            if (m_requestor && notify->window == m_requestor && notify->atom == m_property
                && notify->state == XCB_PROPERTY_DELETE) {
                const std::string part = piece(m_sent, 256 * 1024);
                xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_requestor, m_property, m_target, 8,
                                    uint32_t(part.size()), part.data());
                m_sent += part.size();
                if (part.empty())
                    m_requestor = 0;
                xcb_flush(m_c);
            }
            return;
        }
        if (type != XCB_SELECTION_REQUEST)
            return;
        const auto *request = reinterpret_cast<const xcb_selection_request_event_t *>(event);
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request->time;
        notify.requestor = request->requestor;
        notify.selection = request->selection;
        notify.target = request->target;
        notify.property = request->property;
        if (request->target == m_target && !m_offer.prebuilt)
            readerWindow = request->requestor;
        if (request->target == m_targets) {
            const xcb_atom_t offered[] = {m_targets, m_target};
            xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, request->requestor, request->property, XCB_ATOM_ATOM, 32, 2,
                                offered);
        } else if (request->target == m_target && m_offer.prebuilt && m_prebuiltMs >= 0
                   && request->requestor == readerWindow) {
            // The requested property exists (empty), then trades values with the prebuilt one.
            xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, request->requestor, request->property, m_target, 8, 0,
                                nullptr);
            const xcb_atom_t traded[] = {request->property, m_spare};
            xcb_rotate_properties(m_c, request->requestor, 2, 1, traded);
            m_sent = m_offer.size;
        } else if (request->target == m_target && m_offer.incremental) {
            m_requestor = request->requestor;
            m_property = request->property;
            m_sent = 0;
            const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(m_c, m_requestor, XCB_CW_EVENT_MASK, &mask);
            const uint32_t size = uint32_t(m_offer.size);
            xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_requestor, m_property, m_incr, 32, 1, &size);
        } else if (request->target == m_target) {
            // One property, put together in pieces a request can carry.
            // Pieces near the largest request (16 MB), so the server copies the growing property few times.
            for (size_t offset = 0; offset < m_offer.size || offset == 0; offset += 15 << 20) {
                const std::string part = piece(offset, 15 << 20);
                xcb_change_property(m_c, offset == 0 ? XCB_PROP_MODE_REPLACE : XCB_PROP_MODE_APPEND,
                                    request->requestor, request->property, m_target, 8, uint32_t(part.size()),
                                    part.data());
                if (part.empty())
                    break;
            }
            m_sent = m_offer.size;
        } else {
            notify.property = XCB_ATOM_NONE;
        }
        xcb_send_event(m_c, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&notify));
        xcb_flush(m_c);
    }

    Offer m_offer;
    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_window = 0;
    xcb_atom_t m_clipboard = 0, m_targets = 0, m_target = 0, m_incr = 0;
    xcb_window_t m_requestor = 0;
    xcb_atom_t m_property = 0;
    xcb_atom_t m_spare = 0;
    double m_prebuiltMs = 0;
    std::atomic<size_t> m_sent{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace benchclip
