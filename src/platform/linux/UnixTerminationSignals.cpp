#include "platform/linux/UnixTerminationSignals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tallowmark {

namespace {

constexpr std::array caughtSignals{SIGTERM, SIGINT, SIGHUP};

// Written by the signal handler, read on the main thread: the one thing a handler may safely do.
int g_signalSockets[2] = {-1, -1};

void handleSignal(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalSockets[0], &byte, 1);
    errno = savedErrno;
}

} // namespace

UnixTerminationSignals::UnixTerminationSignals(std::function<void()> onTerminationRequested, QObject *parent)
    : QObject(parent)
    , m_onTerminationRequested(std::move(onTerminationRequested))
{
    if (g_signalSockets[0] != -1
        || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_signalSockets) != 0)
        return;
    m_notifier = new QSocketNotifier(g_signalSockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &UnixTerminationSignals::drain);

    struct sigaction action = {};
    action.sa_handler = handleSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : caughtSignals)
        ::sigaction(signal, &action, nullptr);
}

UnixTerminationSignals::~UnixTerminationSignals()
{
    if (!m_notifier)
        return;
    for (const int signal : caughtSignals)
        ::signal(signal, SIG_DFL);
    delete m_notifier;
    ::close(g_signalSockets[0]);
    ::close(g_signalSockets[1]);
    g_signalSockets[0] = g_signalSockets[1] = -1;
}

void UnixTerminationSignals::drain()
{
    char bytes[16];
    while (::read(g_signalSockets[1], bytes, sizeof bytes) > 0) {
    }
    if (m_onTerminationRequested)
        m_onTerminationRequested();
}

} // namespace tallowmark

#include "moc_UnixTerminationSignals.cpp"
