#pragma once

#include "platform/PointerAndScreens.h"

#include <QObject>
#include <QPoint>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace tallowmark {

class X11OwnConnection;

// Reads the pointer's place once a wait has passed, the wait timed by the X server itself (the SYNC
// extension's server-time counter): the request waits in the server and the place is the one when
// the wait ended. A small thread of its own blocks on a connection of its own for the answer, and
// may look again by itself as often as the asker's rule says, so that a pointer moving far from
// anything of interest never wakes the main thread. Where the server counts the time since the last
// input (the SYNC idle-time counter), a look can also come as soon as the pointer has rested for
// restingFor. Where the server reports raw pointer motion (XInput 2), the thread can also wait for the
// next motion of a pointer that stands still, for as long as it stands. The connection is opened, and
// the thread started, at the first ask.
class X11TimedPointerQuery final : public QObject {
    Q_OBJECT

public:
    // Given each place found (root window pixels) on the looking thread: when to look next, or none to
    // report this place. A place after which the rule would wait for motion is reported where the
    // server does not tell motion.
    using LookAgain = std::function<std::optional<PointerAndScreens::NextLook>(QPoint)>;

    // No input for this long: the user's hand has come to rest, and with it the pointer.
    static constexpr std::chrono::milliseconds restingFor{100};

    explicit X11TimedPointerQuery(QObject *parent = nullptr);
    ~X11TimedPointerQuery() override;

    // Asks for the pointer's place once `wait` has passed; the number returned is the one located()
    // or failed() carry. None where the server cannot time the wait, and while an earlier ask is
    // still being looked at: the server would begin this wait only once that one has ended. With
    // `orOnceRested`, each look also comes once the pointer has rested, where seesThePointerRest().
    std::optional<quint64> locateAfter(std::chrono::milliseconds wait, LookAgain lookAgain = {},
                                       bool orOnceRested = false);
    // No more looks for this ask and no answer to it, save one already on its way; the thread stays
    // busy until the wait the server holds has ended.
    void cancel(quint64 ask);
    // Whether looks can also come once the pointer has rested; opens the connection.
    bool seesThePointerRest();

signals:
    void located(quint64 ask, QPoint pointer);
    // The ask got no answer from the server (the connection was lost); none will come.
    void failed(quint64 ask);

private:
    struct Ask {
        quint64 number;
        std::chrono::milliseconds wait;
        LookAgain lookAgain;
        bool orOnceRested;
    };

    bool open();
    void run();
    // On the looking thread: the place after the wait, none when the connection is lost.
    std::optional<QPoint> lookAfter(std::chrono::milliseconds wait, bool orOnceRested);
    // On the looking thread: the place once the pointer has left `from`, or `from` once the ask was
    // cancelled; none when the connection is lost.
    std::optional<QPoint> lookOnceMoved(QPoint from);
    // The place now; events read with the reply stay queued.
    std::optional<QPoint> lookNow();
    // Ends a wait for motion on the looking thread.
    void wakeLooks();
    void selectRawMotion(bool selected);
    bool lookWanted();

    std::unique_ptr<X11OwnConnection> m_connection;
    quint32 m_serverTime = 0;
    quint32 m_idleTime = 0;
    // XInput's major opcode where the server reports raw motion; 0 where it does not.
    quint8 m_inputOpcode = 0;
    // Written to end a wait for motion early (a cancel, or this object going).
    int m_wakeFd = -1;
    bool m_openTried = false;
    quint64 m_lastAsk = 0;

    std::mutex m_mutex;
    std::condition_variable m_asked;
    // Guarded by m_mutex: the ask waiting for the thread, the one it looks at, and whether that one
    // was cancelled.
    std::optional<Ask> m_next;
    std::optional<quint64> m_looking;
    bool m_lookingCancelled = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace tallowmark
