#pragma once

#include <QByteArray>

#include <atomic>
#include <optional>
#include <thread>

struct xcb_connection_t;

namespace tallowmark {

// Another program holding the X clipboard (or the PRIMARY selection, which a middle click pastes) on a
// connection of its own. An answering owner gives its data under one target (UTF8_STRING unless told
// otherwise, listed among its TARGETS) from a thread of its own: in one property, or `incremental`ly
// (INCR: a header stating the size, then parts as the reader deletes each); one that does not answer
// never reads what the X server sends it, as a stopped or hung program.
class X11ClipboardOwner {
public:
    enum class Behaviour { answering, notAnswering, incremental };

    X11ClipboardOwner(QByteArray data, Behaviour behaviour, const char *selection = "CLIPBOARD",
                      QByteArray target = "UTF8_STRING");
    ~X11ClipboardOwner();
    X11ClipboardOwner(const X11ClipboardOwner &) = delete;
    X11ClipboardOwner &operator=(const X11ClipboardOwner &) = delete;

    // Whether the X server names this owner's window as the clipboard's owner.
    bool owns() const { return m_owns; }

    // An INCR header stating another size than the data's (a lower bound, as some programs send).
    void stateSize(quint32 size) { m_statedSize = size; }
    // Answers the data's request this much later (TARGETS at once), as an X server taking seconds over
    // a huge property makes it; set before the read.
    void delayDataAnswer(int milliseconds) { m_dataDelayMs = milliseconds; }
    static constexpr int partBytes = 64 * 1024;
    // INCR parts put into the reader's property so far, and whether the closing empty part was among them.
    int partsSent() const { return m_partsSent; }
    bool transferEnded() const { return m_transferEnded; }

private:
    void answer();
    void sendNextPart();

    QByteArray m_data;
    Behaviour m_behaviour;
    xcb_connection_t *m_connection = nullptr;
    quint32 m_window = 0;
    quint32 m_clipboard = 0;
    quint32 m_targets = 0;
    quint32 m_target = 0;
    quint32 m_incr = 0;
    bool m_owns = false;
    std::optional<quint32> m_statedSize;
    std::atomic<int> m_dataDelayMs{0};
    // The transfer in progress.
    quint32 m_requestor = 0;
    quint32 m_property = 0;
    qsizetype m_sent = 0;
    std::atomic<int> m_partsSent{0};
    std::atomic<bool> m_transferEnded{false};
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

} // namespace tallowmark
