#pragma once

#include <QObject>
#include <QPoint>

#include <chrono>
#include <memory>
#include <optional>

class QSocketNotifier;

namespace tallowmark {

class X11OwnConnection;

// Reads the pointer's place once a wait has passed, the wait timed by the X server itself (the SYNC
// extension's server-time counter): the request waits in the server, the reply wakes us once, and
// the place is the one when the wait ended. A timer of our own and a round trip after it would wake
// us twice. Uses a connection of its own, opened at the first ask.
class X11TimedPointerQuery final : public QObject {
    Q_OBJECT

public:
    explicit X11TimedPointerQuery(QObject *parent = nullptr);
    ~X11TimedPointerQuery() override;

    // Asks for the pointer's place (root window pixels) once `wait` has passed; the number returned is
    // the one located() or failed() carry. None where the server cannot time the wait, and while an
    // earlier ask is unanswered: the server would begin this wait only once that one has ended.
    std::optional<quint64> locateAfter(std::chrono::milliseconds wait);

signals:
    void located(quint64 ask, QPoint pointer);
    // The ask got no answer from the server (the connection was lost); none will come.
    void failed(quint64 ask);

private:
    bool open();
    void readAnswers();

    struct Pending {
        quint64 ask;
        unsigned int sequence;
    };

    std::unique_ptr<X11OwnConnection> m_connection;
    QSocketNotifier *m_notifier = nullptr;
    quint32 m_serverTime = 0;
    bool m_openTried = false;
    quint64 m_lastAsk = 0;
    std::optional<Pending> m_pending;
};

} // namespace tallowmark
