#include "app/SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace tallowmark {

namespace {

// The one request a later start makes, and the answer that it was taken.
constexpr QByteArrayView showRequest = "show\n";
// Desktops that lend no global shortcut run `tallowmark --toggle-card` from a key of their own.
constexpr QByteArrayView toggleCardRequest = "toggle-card\n";
constexpr QByteArrayView acceptedAnswer = "ok\n";
// A request is one short line; anything longer is not ours.
constexpr qint64 requestLimit = 64;
constexpr int answerWaitMs = 2000;
constexpr int retryPauseMs = 50;

} // namespace

SingleInstance::SingleInstance(const QString &folder, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
    , m_lock(lockPath())
{
    // The lock is held for the whole run: only a dead holder makes it stale, never its age.
    m_lock.setStaleLockTime(std::chrono::milliseconds::zero());
}

SingleInstance::~SingleInstance()
{
    m_server.close();
}

QString SingleInstance::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString SingleInstance::lockPath() const
{
    return QDir(m_folder).filePath(QStringLiteral("com.tallowmark.app.lock"));
}

QString SingleInstance::socketPath() const
{
    return QDir(m_folder).filePath(QStringLiteral("com.tallowmark.app.socket"));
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
        if (handOver(showRequest))
            return Outcome::handedOver;
        if (waited.elapsed() >= patience.count()) {
            m_errorText = QStringLiteral("another TallowMark holds ") + lockPath() + QStringLiteral(" but does not answer");
            return Outcome::failed;
        }
        QThread::msleep(retryPauseMs);
    }
}

bool SingleInstance::listen()
{
    // A socket file left by a program that was killed; the lock says nobody listens on it.
    QLocalServer::removeServer(socketPath());
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(socketPath())) {
        m_errorText = QStringLiteral("cannot listen on ") + socketPath() + QStringLiteral(": ") + m_server.errorString();
        m_lock.unlock();
        return false;
    }
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *connection = m_server.nextPendingConnection()) {
            connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
            connect(connection, &QLocalSocket::readyRead, this, [this, connection] { answer(connection); });
            if (connection->bytesAvailable() > 0)
                answer(connection);
        }
    });
    return true;
}

void SingleInstance::answer(QLocalSocket *connection)
{
    if (!connection->canReadLine() && connection->bytesAvailable() < requestLimit)
        return;
    const QByteArray request = connection->readLine(requestLimit + 1);
    if (request == showRequest.toByteArray()) {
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

bool SingleInstance::requestCardToggle()
{
    return handOver(toggleCardRequest);
}

bool SingleInstance::handOver(QByteArrayView request)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(answerWaitMs))
        return false;
    socket.write(request.data(), request.size());
    if (!socket.waitForBytesWritten(answerWaitMs))
        return false;
    QByteArray reply;
    while (!reply.contains('\n') && reply.size() < requestLimit && socket.waitForReadyRead(answerWaitMs))
        reply += socket.readAll();
    return reply == acceptedAnswer.toByteArray();
}

} // namespace tallowmark
