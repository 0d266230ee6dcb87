#include "app/SingleInstance.h"

#include "platform/linux/InstancePeer.h"
#include "platform/linux/RuntimeFolder.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace tallowmark {

namespace {

// The one request a later start makes, and the answer that it was taken.
constexpr QByteArrayView showRequest = "show\n";
// Desktops that lend no global shortcut run `tallowmark --toggle-card` from a key of their own.
constexpr QByteArrayView toggleCardRequest = "toggle-card\n";
constexpr QByteArrayView acceptedAnswer = "ok\n";
// A request is one short line; anything longer is not ours.
constexpr qint64 requestLimit = 64;
constexpr int retryPauseMs = 50;
constexpr int stoppedCheckMs = 100;
// A lock file younger than this may belong to a start that is writing it right now.
constexpr qint64 lockSettleMs = 2000;
// Listening again after the server closed: first soon, then less and less often.
constexpr int listenAgainFirstMs = 100;
constexpr int listenAgainLastMs = 5000;

} // namespace

SingleInstance::SingleInstance(const QString &folder, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
    , m_lock(lockPath())
{
    // The lock is held for the whole run: only a dead holder makes it stale, never its age.
    m_lock.setStaleLockTime(std::chrono::milliseconds::zero());
    m_listenAgain.setSingleShot(true);
    connect(&m_listenAgain, &QTimer::timeout, this, [this] {
        if (m_closing || m_server.isListening())
            return;
        if (startListening())
            return;
        m_listenAgainDelayMs = std::min(m_listenAgainDelayMs * 2, listenAgainLastMs);
        m_listenAgain.start(m_listenAgainDelayMs);
    });
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::takeConnections);
}

SingleInstance::~SingleInstance()
{
    m_closing = true;
    for (QLocalSocket *connection : std::exchange(m_connections, {})) {
        disconnect(connection, nullptr, this, nullptr);
        delete connection;
    }
    m_server.close();
}

QString SingleInstance::lockPath() const
{
    return QDir(m_folder).filePath(QString::fromLatin1(RuntimeFolder::lockName));
}

QString SingleInstance::socketPath() const
{
    return QDir(m_folder).filePath(QString::fromLatin1(RuntimeFolder::socketName));
}

SingleInstance::Outcome SingleInstance::claim(std::chrono::milliseconds patience)
{
    if (m_folder.isEmpty() || !QDir().mkpath(m_folder)) {
        m_errorText = QStringLiteral("no runtime folder for the instance lock (is XDG_RUNTIME_DIR set?)");
        return Outcome::failed;
    }
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // QLockFile removes a lock whose process is gone before it tries again.
        if (m_lock.tryLock(0))
            return listen() ? Outcome::primary : Outcome::failed;
        if (m_lock.error() != QLockFile::LockFailedError) {
            m_errorText = QStringLiteral("cannot create the instance lock ") + lockPath();
            return Outcome::failed;
        }
        const HandOver handed = handOver(showRequest);
        if (handed == HandOver::taken)
            return Outcome::handedOver;
        if (handed == HandOver::stopped || lockHolderIsStopped()) {
            m_errorText = QStringLiteral("the running TallowMark is stopped (it holds ") + lockPath()
                + QStringLiteral("); let it continue or end it, then start again");
            return Outcome::notResponding;
        }
        if (takeOverAbandonedLock())
            continue;
        if (waited.elapsed() >= patience.count()) {
            m_errorText = QStringLiteral("another TallowMark holds ") + lockPath() + QStringLiteral(" but does not answer");
            return Outcome::notResponding;
        }
        QThread::msleep(retryPauseMs);
    }
}

bool SingleInstance::listen()
{
    if (!startListening()) {
        m_errorText = QStringLiteral("cannot listen on ") + socketPath() + QStringLiteral(": ") + m_server.errorString();
        m_lock.unlock();
        return false;
    }
    return true;
}

bool SingleInstance::startListening()
{
    // A socket file left by a program that was killed; the lock says nobody listens on it.
    QLocalServer::removeServer(socketPath());
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(socketPath()))
        return false;
    watchForClosing();
    return true;
}

// QLocalServer closes itself for good when accepting a connection fails (no file descriptor left)
// and says nothing; the socket notifier it drops then is the one sign of it.
void SingleInstance::watchForClosing()
{
    for (QSocketNotifier *notifier : m_server.findChildren<QSocketNotifier *>(Qt::FindDirectChildrenOnly))
        connect(notifier, &QObject::destroyed, this, &SingleInstance::listenAgainSoon, Qt::QueuedConnection);
}

void SingleInstance::listenAgainSoon()
{
    if (m_closing || m_server.isListening() || m_listenAgain.isActive())
        return;
    m_listenAgainDelayMs = listenAgainFirstMs;
    m_listenAgain.start(m_listenAgainDelayMs);
}

void SingleInstance::takeConnections()
{
    while (m_server.isListening() && m_server.hasPendingConnections()) {
        QLocalSocket *connection = m_server.nextPendingConnection();
        if (m_connections.size() >= connectionLimit) {
            // The oldest has had the longest to say something.
            QLocalSocket *oldest = m_connections.takeFirst();
            oldest->abort();
            oldest->deleteLater();
        }
        m_connections.append(connection);
        connect(connection, &QObject::destroyed, this, [this, connection] { m_connections.removeOne(connection); });
        connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
        // A sender that hung up before its request was read: the request is still told of, as dropped.
        connect(connection, &QLocalSocket::disconnected, this, [this, connection] {
            if (connection->canReadLine())
                answer(connection);
        });
        connect(connection, &QLocalSocket::readyRead, this, [this, connection] { answer(connection); });
        QTimer::singleShot(idleLimit, connection, [connection] {
            connection->abort();
            connection->deleteLater();
        });
        if (connection->bytesAvailable() > 0)
            answer(connection);
    }
}

void SingleInstance::answer(QLocalSocket *connection)
{
    if (!connection->canReadLine() && connection->bytesAvailable() < requestLimit)
        return;
    const QByteArray request = connection->readLine(requestLimit + 1);
    const bool known = request == showRequest.toByteArray() || request == toggleCardRequest.toByteArray();
    if (known
        && (connection->state() != QLocalSocket::ConnectedState
            || InstancePeer::hasHungUp(int(connection->socketDescriptor())))) {
        emit staleRequestDropped(request.trimmed());
    } else if (request == showRequest.toByteArray()) {
        connection->write(acceptedAnswer.data(), acceptedAnswer.size());
        connection->flush();
        emit anotherStartRequested();
    } else if (request == toggleCardRequest.toByteArray()) {
        connection->write(acceptedAnswer.data(), acceptedAnswer.size());
        connection->flush();
        emit cardToggleRequested();
    }
    // Anything else is not ours: no answer.
    connection->disconnectFromServer();
}

SingleInstance::Outcome SingleInstance::requestCardToggle()
{
    if (m_folder.isEmpty())
        return Outcome::failed;
    switch (handOver(toggleCardRequest)) {
    case HandOver::taken:
        return Outcome::handedOver;
    case HandOver::stopped:
        return Outcome::notResponding;
    case HandOver::noAnswer:
        return Outcome::notResponding;
    case HandOver::absent:
        break;
    }
    return Outcome::failed;
}

// A stopped program's socket still takes connections in the kernel's name; its answer never comes,
// so the wait looks at the program in short steps. Leaving withdraws the request (see answer()).
SingleInstance::HandOver SingleInstance::handOver(QByteArrayView request)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(int(answerWait.count())))
        return HandOver::absent;
    const pid_t program = InstancePeer::ofSocket(int(socket.socketDescriptor()));
    socket.write(request.data(), request.size());
    socket.flush();
    QByteArray reply;
    QElapsedTimer waited;
    waited.start();
    while (!reply.contains('\n') && reply.size() < requestLimit && waited.elapsed() < answerWait.count()) {
        if (InstancePeer::isStopped(program))
            return HandOver::stopped;
        if (socket.waitForReadyRead(stoppedCheckMs))
            reply += socket.readAll();
        else if (socket.state() != QLocalSocket::ConnectedState)
            break;
    }
    return reply == acceptedAnswer.toByteArray() ? HandOver::taken : HandOver::noAnswer;
}

bool SingleInstance::lockHolderIsStopped() const
{
    qint64 holder = 0;
    QString host;
    QString application;
    return m_lock.getLockInfo(&holder, &host, &application) && InstancePeer::isStopped(pid_t(holder));
}

// Qt takes over the lock of a dead program on this host by itself. What it leaves is a lock it cannot
// read (empty or garbage after a power cut) or one written under another host name. Such a lock is
// removed once it has settled, so that a start writing it right now is not robbed, and only when
// nobody holds it: Qt's removal first takes the file lock that a running program keeps all along.
bool SingleInstance::takeOverAbandonedLock()
{
    const QFileInfo lock(lockPath());
    const qint64 age = lock.lastModified().msecsTo(QDateTime::currentDateTimeUtc());
    if (!lock.exists() || std::abs(age) < lockSettleMs)
        return false;
    return m_lock.removeStaleLockFile();
}

} // namespace tallowmark

#include "moc_SingleInstance.cpp"
