#pragma once

#include <QList>
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

namespace tallowmark {

// One running program per user session. The first start holds a lock file in the user's runtime
// folder and listens on a local socket beside it; a later start hands its request to the first one
// over that socket and ends. Two starts at once cannot both win the lock, and the lock of a program
// that was killed, or one left empty or unreadable, is taken over. The socket stays open for the
// whole run: a client that says nothing is hung up on, the oldest one when too many are open, and a
// server that closed itself (its accept failed) listens again.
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
    bool isListening() const { return m_server.isListening(); }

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
    bool listen();
    bool startListening();
    void watchForClosing();
    void listenAgainSoon();
    void takeConnections();
    enum class HandOver { taken, absent, noAnswer, stopped };
    HandOver handOver(QByteArrayView request);
    bool lockHolderIsStopped() const;
    bool takeOverAbandonedLock();
    void answer(QLocalSocket *connection);

    QString m_folder;
    QLockFile m_lock;
    QLocalServer m_server;
    QList<QLocalSocket *> m_connections;
    QTimer m_listenAgain;
    int m_listenAgainDelayMs = 0;
    bool m_closing = false;
    QString m_errorText;
};

} // namespace tallowmark
