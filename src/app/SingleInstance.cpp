#include "app/SingleInstance.h"

#include "platform/linux/InstancePeer.h"
#include "platform/linux/RuntimeFolder.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tallowmark {

namespace {

// The one request a later start makes, and the answer that it was taken.
constexpr std::string_view showRequest = "show\n";
// Desktops that lend no global shortcut run `tallowmark --toggle-card` from a key of their own.
constexpr std::string_view toggleCardRequest = "toggle-card\n";
constexpr std::string_view acceptedAnswer = InstanceRequest::acceptedAnswer;
constexpr qsizetype requestLimit = qsizetype(InstanceRequest::lineLimit);
// As many later starts as may knock at once before the kernel turns them away for a while.
constexpr int listenBacklog = 50;
constexpr int retryPauseMs = 50;
// A lock file younger than this may belong to a start that is writing it right now.
constexpr qint64 lockSettleMs = 2000;
// Listening again after the socket was closed: first soon, then less and less often.
constexpr int listenAgainFirstMs = 100;
constexpr int listenAgainLastMs = 5000;

} // namespace

// A later start's connection, read until its one line is in. Its owner closes it, also from within
// its notifier's call (the notifier is switched off first), and deletes it later.
class SingleInstance::Connection final : public QObject {
public:
    Connection(int socket, SingleInstance &instance)
        : QObject(&instance)
        , m_socket(socket)
        , m_readable(socket, QSocketNotifier::Read)
    {
        connect(&m_readable, &QSocketNotifier::activated, this, [this, &instance] { instance.read(*this); });
        QTimer::singleShot(idleLimit, this, [this, &instance] { instance.hangUp(*this); });
    }
    ~Connection() override { close(); }

    int socket() const { return m_socket; }
    void close()
    {
        if (m_socket < 0)
            return;
        m_readable.setEnabled(false);
        ::close(m_socket);
        m_socket = -1;
    }

    QByteArray received;

private:
    int m_socket;
    QSocketNotifier m_readable;
};

SingleInstance::SingleInstance(const QString &folder, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
    , m_lock(lockPath())
{
    // The lock is held for the whole run: only a dead holder makes it stale, never its age.
    m_lock.setStaleLockTime(std::chrono::milliseconds::zero());
    m_listenAgain.setSingleShot(true);
    connect(&m_listenAgain, &QTimer::timeout, this, [this] {
        if (m_closing || isListening())
            return;
        if (startListening())
            return;
        m_listenAgainDelayMs = std::min(m_listenAgainDelayMs * 2, listenAgainLastMs);
        m_listenAgain.start(m_listenAgainDelayMs);
    });
}

SingleInstance::~SingleInstance()
{
    m_closing = true;
    qDeleteAll(std::exchange(m_connections, {}));
    stopListening();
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
        const InstanceRequest::Outcome handed = handOver(showRequest);
        if (handed == InstanceRequest::Outcome::taken)
            return Outcome::handedOver;
        if (handed == InstanceRequest::Outcome::stopped || lockHolderIsStopped()) {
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
        m_errorText = QStringLiteral("cannot listen on ") + socketPath() + QStringLiteral(": ") + m_listenError;
        m_lock.unlock();
        return false;
    }
    return true;
}

bool SingleInstance::startListening()
{
    const QByteArray path = QFile::encodeName(socketPath());
    const std::optional<sockaddr_un> address = InstanceRequest::addressOf(path.toStdString());
    if (!address) {
        m_listenError = QStringLiteral("the path is too long for a socket");
        return false;
    }
    // A socket file left by a program that was killed; the lock says nobody listens on it.
    ::unlink(path.constData());
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // Only the user may connect: the file is closed to others before anyone can connect to it.
    if (listener < 0 || ::bind(listener, reinterpret_cast<const sockaddr *>(&*address), sizeof *address) != 0
        || ::chmod(path.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(listener, listenBacklog) != 0) {
        m_listenError = QString::fromLocal8Bit(std::strerror(errno));
        if (listener >= 0)
            ::close(listener);
        return false;
    }
    m_listener = listener;
    m_listenerNotifier = new QSocketNotifier(listener, QSocketNotifier::Read, this);
    connect(m_listenerNotifier, &QSocketNotifier::activated, this, &SingleInstance::takeConnections);
    return true;
}

void SingleInstance::stopListening()
{
    if (m_listener < 0)
        return;
    // Also called from within the notifier's own call: it is switched off now and deleted later.
    m_listenerNotifier->setEnabled(false);
    m_listenerNotifier->deleteLater();
    m_listenerNotifier = nullptr;
    ::close(m_listener);
    m_listener = -1;
    // Nobody listens on it now.
    ::unlink(QFile::encodeName(socketPath()).constData());
}

void SingleInstance::listenAgainSoon()
{
    if (m_closing || isListening() || m_listenAgain.isActive())
        return;
    m_listenAgainDelayMs = listenAgainFirstMs;
    m_listenAgain.start(m_listenAgainDelayMs);
}

void SingleInstance::takeConnections()
{
    while (isListening()) {
        const int socket = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (socket < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return;
            // No file descriptor left, for one: the socket would wake at once for the same connection
            // again, so it is closed and opened again soon.
            stopListening();
            listenAgainSoon();
            return;
        }
        if (m_connections.size() >= connectionLimit) {
            // The oldest has had the longest to say something.
            hangUp(*m_connections.first());
        }
        m_connections.append(new Connection(socket, *this));
    }
}

void SingleInstance::read(Connection &connection)
{
    char buffer[requestLimit];
    const ssize_t count = ::recv(connection.socket(), buffer, std::size_t(requestLimit - connection.received.size()), 0);
    if (count < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    // Gone before its line was in, or failed: nothing to answer.
    if (count <= 0) {
        hangUp(connection);
        return;
    }
    connection.received.append(buffer, count);
    const qsizetype lineEnd = connection.received.indexOf('\n');
    if (lineEnd >= 0)
        answer(connection, connection.received.left(lineEnd + 1));
    else if (connection.received.size() >= requestLimit)
        answer(connection, connection.received);
}

void SingleInstance::answer(Connection &connection, const QByteArray &request)
{
    const bool show = request == QByteArrayView(showRequest);
    const bool toggleCard = request == QByteArrayView(toggleCardRequest);
    // A sender that hung up once its request was written had stopped waiting for it.
    const bool stale = (show || toggleCard) && InstancePeer::hasHungUp(connection.socket());
    if ((show || toggleCard) && !stale)
        ::send(connection.socket(), acceptedAnswer.data(), acceptedAnswer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    // Anything else is not ours: no answer. Hung up before the signal, whose receiver may take long.
    hangUp(connection);
    if (stale)
        emit staleRequestDropped(request.trimmed());
    else if (show)
        emit anotherStartRequested();
    else if (toggleCard)
        emit cardToggleRequested();
}

void SingleInstance::hangUp(Connection &connection)
{
    m_connections.removeOne(&connection);
    connection.close();
    connection.deleteLater();
}

SingleInstance::Outcome SingleInstance::requestCardToggle()
{
    if (m_folder.isEmpty())
        return Outcome::failed;
    switch (handOver(toggleCardRequest)) {
    case InstanceRequest::Outcome::taken:
        return Outcome::handedOver;
    case InstanceRequest::Outcome::stopped:
    case InstanceRequest::Outcome::noAnswer:
        return Outcome::notResponding;
    case InstanceRequest::Outcome::absent:
        break;
    }
    return Outcome::failed;
}

InstanceRequest::Outcome SingleInstance::handOver(std::string_view request)
{
    return InstanceRequest::send(QFile::encodeName(socketPath()).toStdString(), request, answerWait);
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
