#pragma once

#include <QByteArray>

#include <atomic>
#include <thread>

struct xcb_connection_t;

namespace tallowmark {

// Another program holding the X clipboard (or the PRIMARY selection, which a middle click pastes) on a
// connection of its own. An answering owner gives
// its text as UTF8_STRING (and lists it among its TARGETS) from a thread of its own; one that does
// not answer never reads what the X server sends it, as a stopped or hung program.
class X11ClipboardOwner {
public:
    enum class Behaviour { answering, notAnswering };

    X11ClipboardOwner(QByteArray text, Behaviour behaviour, const char *selection = "CLIPBOARD");
    ~X11ClipboardOwner();
    X11ClipboardOwner(const X11ClipboardOwner &) = delete;
    X11ClipboardOwner &operator=(const X11ClipboardOwner &) = delete;

    // Whether the X server names this owner's window as the clipboard's owner.
    bool owns() const { return m_owns; }

private:
    void answer();

    QByteArray m_text;
    xcb_connection_t *m_connection = nullptr;
    quint32 m_window = 0;
    quint32 m_clipboard = 0;
    quint32 m_targets = 0;
    quint32 m_utf8 = 0;
    bool m_owns = false;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

} // namespace tallowmark
