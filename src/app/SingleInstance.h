#pragma once

#include "platform/linux/InstanceRequest.h"

#include <QList>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <string_view>

class QSocketNotifier;

namespace tallowmark {

// One running program per user session. The first start holds a lock file in the user's runtime
// folder and listens on a local socket beside it; a later start hands its request to the first one
// over that socket and ends. Two starts at once cannot both win the lock, and the lock of a program
// that was killed, or one left empty or unreadable, is taken over. The socket stays open for the
// whole run: a client that says nothing is hung up on, the oldest one when too many are open, and a
// socket that could not take a connection (no file descriptor left) is opened again. Plain sockets
// rather than Qt's network module, whose libraries took a tenth of the start to the tray icon.
class SingleInstance final : public QObject {
    Q_OBJECT

public:
    enum class Outcome {
        // This process runs the program.
        primary,
        // The running program took the request; this process ends.
        handedOver,
        // The running program is there but stopped or hung: errorText says so.
        notResponding,
        // Neither: errorText says why.
        failed,
    };

    // folder: where the lock and the socket live (RuntimeFolder chooses it).
    explicit SingleInstance(const QString &folder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock, or hands the request to the program that holds it. A program that holds the
    // lock but does not listen yet (it is starting) is waited for, up to `patience`.
    Outcome claim(std::chrono::milliseconds patience = std::chrono::seconds(5));

    // `tallowmark --toggle-card`: asks the running program to toggle its card as the shortcut does.
    // handedOver when it took the request; notResponding when it is there but does not answer;
    // failed when none runs.
    Outcome requestCardToggle();
    // At most this many connections are open at once; a new one hangs up the oldest.
    static constexpr int connectionLimit = 64;
    // A connection that has not sent its request by then is hung up on.
    static constexpr std::chrono::milliseconds idleLimit{2000};
    // How long a later start waits for the running program's answer; a stopped one is given up on
    // at once.
    static constexpr std::chrono::milliseconds answerWait{2000};
    bool isListening() const { return m_listener >= 0; }

    const QString &errorText() const { return m_errorText; }
    QString lockPath() const;
    QString socketPath() const;

signals:
    // Another start of the program asked for its window.
    void anotherStartRequested();
    // A `tallowmark --toggle-card` asked for the card.
    void cardToggleRequested();
    // A request whose sender had stopped waiting (it gave up on this program while it was stopped)
    // is dropped, so a window does not pop up long after it was asked for.
    void staleRequestDropped(const QByteArray &request);

private:
    class Connection;

    bool listen();
    bool startListening();
    void stopListening();
    void listenAgainSoon();
    void takeConnections();
    void read(Connection &connection);
    void answer(Connection &connection, const QByteArray &request);
    void hangUp(Connection &connection);
    InstanceRequest::Outcome handOver(std::string_view request);
    bool lockHolderIsStopped() const;
    bool takeOverAbandonedLock();

    QString m_folder;
    QLockFile m_lock;
    int m_listener = -1;
    QSocketNotifier *m_listenerNotifier = nullptr; // a child, while listening
    QString m_listenError;
    // Oldest first.
    QList<Connection *> m_connections;
    QTimer m_listenAgain;
    int m_listenAgainDelayMs = 0;
    bool m_closing = false;
    QString m_errorText;
};

} // namespace tallowmark
