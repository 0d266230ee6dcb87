#include "app/SingleInstance.h"
#include "platform/linux/InstancePeer.h"
#include "support/QtPrinters.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tallowmark;
using namespace std::chrono_literals;

namespace {

// A start of the program in a thread of its own: it claims, and when it wins it answers later
// starts until its thread is told to quit.
class StartInThread final : public QThread {
public:
    explicit StartInThread(QString folder)
        : m_folder(std::move(folder))
    {
    }

    void run() override
    {
        SingleInstance instance(m_folder);
        const SingleInstance::Outcome result = instance.claim();
        QObject::connect(&instance, &SingleInstance::anotherStartRequested, &instance, [this] { ++requests; });
        outcome = result;
        decided = true;
        if (result == SingleInstance::Outcome::primary)
            exec();
    }

    std::atomic<bool> decided = false;
    std::atomic<SingleInstance::Outcome> outcome = SingleInstance::Outcome::failed;
    std::atomic<int> requests = 0;

private:
    QString m_folder;
};

class SingleInstanceTest : public testing::Test {
protected:
    // Writes the lock file as a power cut or another machine left it, dated a minute back.
    void leaveLockFile(const QString &path, const QByteArray &contents)
    {
        QFile lock(path);
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lock.write(contents);
        // Written out first, or closing the file would date it now.
        ASSERT_TRUE(lock.flush());
        ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    }

    // A later start that hands its request over within the time it is given.
    static void expectHandOver(const QString &folder)
    {
        StartInThread later(folder);
        later.start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return later.decided.load(); }, 15000));
        EXPECT_EQ(later.outcome.load(), SingleInstance::Outcome::handedOver);
        later.wait(5000);
    }

    QTemporaryDir runtime;
};

// The soft limit of open files for the length of a test.
class OpenFileLimit {
public:
    explicit OpenFileLimit(rlim_t soft)
    {
        getrlimit(RLIMIT_NOFILE, &m_saved);
        rlimit lowered = m_saved;
        lowered.rlim_cur = std::min(soft, m_saved.rlim_max);
        setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~OpenFileLimit() { setrlimit(RLIMIT_NOFILE, &m_saved); }

private:
    rlimit m_saved{};
};

} // namespace

TEST_F(SingleInstanceTest, LaterStartHandsItsRequestToTheRunningOneAndEnds)
{
    SingleInstance running(runtime.path());
    ASSERT_EQ(running.claim(), SingleInstance::Outcome::primary) << running.errorText().toStdString();
    QSignalSpy requested(&running, &SingleInstance::anotherStartRequested);

    StartInThread later(runtime.path());
    later.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return later.decided.load(); }, 10000));
    EXPECT_EQ(later.outcome.load(), SingleInstance::Outcome::handedOver);
    EXPECT_TRUE(later.wait(5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return requested.count() == 1; }));
}

TEST_F(SingleInstanceTest, TheToggleCommandReachesTheRunningProgramAndFailsWithoutOne)
{
    SingleInstance nobody(runtime.path());
    EXPECT_EQ(nobody.requestCardToggle(), SingleInstance::Outcome::failed);

    SingleInstance running(runtime.path());
    ASSERT_EQ(running.claim(), SingleInstance::Outcome::primary) << running.errorText().toStdString();
    QSignalSpy toggles(&running, &SingleInstance::cardToggleRequested);
    QSignalSpy shows(&running, &SingleInstance::anotherStartRequested);

    std::atomic<bool> answered = false;
    std::atomic<bool> done = false;
    QThread *command = QThread::create([&] {
        SingleInstance toggling(runtime.path());
        answered = toggling.requestCardToggle() == SingleInstance::Outcome::handedOver;
        done = true;
    });
    command->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 10000));
    command->wait(5000);
    delete command;
    EXPECT_TRUE(answered.load());
    EXPECT_TRUE(QTest::qWaitFor([&] { return toggles.count() == 1; }));
    EXPECT_EQ(shows.count(), 0);
}

TEST_F(SingleInstanceTest, TwoStartsAtOnceMakeOneRunningProgram)
{
    StartInThread first(runtime.path());
    StartInThread second(runtime.path());
    first.start();
    second.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.decided && second.decided; }, 10000));
    StartInThread &winner = first.outcome == SingleInstance::Outcome::primary ? first : second;
    StartInThread &loser = &winner == &first ? second : first;
    EXPECT_EQ(winner.outcome.load(), SingleInstance::Outcome::primary);
    EXPECT_EQ(loser.outcome.load(), SingleInstance::Outcome::handedOver);
    EXPECT_TRUE(QTest::qWaitFor([&] { return winner.requests == 1; }));
    winner.quit();
    EXPECT_TRUE(winner.wait(5000));
    EXPECT_TRUE(loser.wait(5000));
}

TEST_F(SingleInstanceTest, LockOfAKilledProgramAndItsSocketFileAreTakenOver)
{
    // A lock file exactly as a run writes it, naming a process that is gone.
    QString contents;
    {
        SingleInstance model(runtime.path());
        ASSERT_EQ(model.claim(), SingleInstance::Outcome::primary);
        QFile file(model.lockPath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        contents = QString::fromUtf8(file.readAll());
    }
    QProcess killed;
    killed.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(killed.waitForStarted(5000));
    const qint64 deadPid = killed.processId();
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished(5000));
    contents.replace(0, contents.indexOf(QLatin1Char('\n')), QString::number(deadPid));

    SingleInstance next(runtime.path());
    QFile lock(next.lockPath());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(contents.toUtf8());
    lock.close();
    QFile socketLeftBehind(next.socketPath());
    ASSERT_TRUE(socketLeftBehind.open(QIODevice::WriteOnly));
    socketLeftBehind.close();

    ASSERT_EQ(next.claim(1s), SingleInstance::Outcome::primary) << next.errorText().toStdString();
    StartInThread later(runtime.path());
    later.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return later.decided.load(); }, 10000));
    EXPECT_EQ(later.outcome.load(), SingleInstance::Outcome::handedOver);
    later.wait(5000);
}

TEST_F(SingleInstanceTest, HolderThatNeverAnswersIsReportedOnceThePatienceIsUsedUp)
{
    // This process holds the lock and listens on nothing, like a program that hangs while starting.
    SingleInstance holder(runtime.path());
    QLockFile lock(holder.lockPath());
    ASSERT_TRUE(lock.tryLock());

    EXPECT_EQ(holder.claim(200ms), SingleInstance::Outcome::notResponding);
    EXPECT_TRUE(holder.errorText().contains(QStringLiteral("does not answer"))) << holder.errorText().toStdString();
}

TEST_F(SingleInstanceTest, AnythingButTheShowRequestGetsNoAnswer)
{
    SingleInstance running(runtime.path());
    ASSERT_EQ(running.claim(), SingleInstance::Outcome::primary);
    QSignalSpy requested(&running, &SingleInstance::anotherStartRequested);

    for (const QByteArray &request : {QByteArray("open /etc/passwd\n"), QByteArray(200, 'x')}) {
        QLocalSocket stranger;
        stranger.connectToServer(running.socketPath());
        ASSERT_TRUE(QTest::qWaitFor([&] { return stranger.state() == QLocalSocket::ConnectedState; }));
        stranger.write(request);
        EXPECT_TRUE(QTest::qWaitFor([&] { return stranger.state() == QLocalSocket::UnconnectedState; }))
            << "the program hangs up";
        EXPECT_TRUE(stranger.readAll().isEmpty());
    }
    EXPECT_EQ(requested.count(), 0);
}

TEST_F(SingleInstanceTest, NoRuntimeFolderIsAClearError)
{
    SingleInstance instance(QString{});
    EXPECT_EQ(instance.claim(), SingleInstance::Outcome::failed);
    EXPECT_TRUE(instance.errorText().contains(QStringLiteral("XDG_RUNTIME_DIR")));
}

TEST_F(SingleInstanceTest, LockThatCannotBeReadAndThatNobodyHoldsIsTakenOver)
{
    const struct {
        const char *name;
        QByteArray contents;
    } cases[] = {
        {"empty, as a power cut leaves it", QByteArray()},
        {"garbage", QByteArray("\x00\xff\x13garbage\n\n", 13)},
        {"a pid and nothing else", QByteArray("4242\n")},
        {"written under another host name", QByteArray("4242\ntallowmark\nsome-other-machine\n")},
    };
    for (const auto &lockCase : cases) {
        SCOPED_TRACE(lockCase.name);
        QTemporaryDir folder;
        SingleInstance next(folder.path());
        leaveLockFile(next.lockPath(), lockCase.contents);

        ASSERT_EQ(next.claim(1s), SingleInstance::Outcome::primary) << next.errorText().toStdString();
        expectHandOver(folder.path());
    }
}

TEST_F(SingleInstanceTest, UnreadableLockThatARunningProgramHoldsIsNeverTakenOver)
{
    SingleInstance holder(runtime.path());
    QLockFile held(holder.lockPath());
    ASSERT_TRUE(held.tryLock());
    leaveLockFile(holder.lockPath(), QByteArray("garbage"));

    EXPECT_EQ(holder.claim(300ms), SingleInstance::Outcome::notResponding);
    EXPECT_TRUE(QFile::exists(holder.lockPath()));
}

TEST_F(SingleInstanceTest, ThousandIdleClientsNeitherCloseTheSocketNorKeepALaterStartOut)
{
    OpenFileLimit limit(1024);
    SingleInstance running(runtime.path());
    ASSERT_EQ(running.claim(), SingleInstance::Outcome::primary) << running.errorText().toStdString();

    // Clients in a process of their own, each connecting and then saying nothing.
    QProcess idle;
    idle.start(QStringLiteral("python3"),
               {QStringLiteral("-c"), QStringLiteral(R"(
import resource, socket, sys, time
soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
resource.setrlimit(resource.RLIMIT_NOFILE, (min(hard, 4096), hard))
held = []
for _ in range(1100):
    client = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    deadline = time.monotonic() + 20
    while True:
        try:
            client.connect(sys.argv[1])
            break
        except BlockingIOError:
            # The listen queue is full until the program takes the waiting clients.
            if time.monotonic() > deadline:
                raise
            time.sleep(0.01)
        except OSError as error:
            print("refused", len(held), error, flush=True)
            sys.exit(1)
    held.append(client)
print("connected", len(held), flush=True)
sys.stdin.read()
)"),
                running.socketPath()});
    ASSERT_TRUE(idle.waitForStarted(5000));
    QByteArray said;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            said += idle.readAll();
            return said.contains('\n');
        },
        60000));
    EXPECT_EQ(said.trimmed(), QByteArray("connected 1100"));

    EXPECT_TRUE(running.isListening());
    expectHandOver(runtime.path());
    idle.closeWriteChannel();
    idle.waitForFinished(5000);
}

// Starved of file descriptors, the sanitizer runtime itself fails inside the test process (its type
// checks read files), so this runs by hand: --gtest_also_run_disabled_tests.
TEST_F(SingleInstanceTest, DISABLED_SocketClosedByAFailedAcceptListensAgain)
{
    SingleInstance running(runtime.path());
    ASSERT_EQ(running.claim(), SingleInstance::Outcome::primary) << running.errorText().toStdString();
    {
        // Every file descriptor in use but one, which the client takes: accepting it fails.
        OpenFileLimit limit(256);
        std::vector<int> filler;
        for (int fd = ::open("/dev/null", O_RDONLY); fd >= 0; fd = ::open("/dev/null", O_RDONLY))
            filler.push_back(fd);
        ASSERT_FALSE(filler.empty());
        ::close(filler.back());
        filler.pop_back();
        QLocalSocket client;
        client.connectToServer(running.socketPath());
        const bool closed = QTest::qWaitFor([&] { return !running.isListening(); }, 5000);
        for (int fd : filler)
            ::close(fd);
        ASSERT_TRUE(closed) << "the accept did not fail";
    }

    EXPECT_TRUE(QTest::qWaitFor([&] { return running.isListening(); }, 10000));
    expectHandOver(runtime.path());
}

// A sender that gave up (it found the program stopped) and left before the program read its
// request: the request is dropped, so no window pops up long after it was asked for.
TEST_F(SingleInstanceTest, ARequestWhoseSenderHasLeftIsDroppedNotCarriedOut)
{
    SingleInstance running(runtime.path());
    ASSERT_EQ(running.claim(), SingleInstance::Outcome::primary) << running.errorText().toStdString();
    QSignalSpy toggles(&running, &SingleInstance::cardToggleRequested);
    QSignalSpy shows(&running, &SingleInstance::anotherStartRequested);
    QSignalSpy dropped(&running, &SingleInstance::staleRequestDropped);

    const std::string path = running.socketPath().toStdString();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, path.size());
    // Written and closed before the program's event loop turns, as while it was stopped.
    for (const std::string_view request : {std::string_view("toggle-card\n"), std::string_view("show\n")}) {
        const int sender = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_EQ(::connect(sender, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        ASSERT_EQ(::write(sender, request.data(), request.size()), ssize_t(request.size()));
        ::close(sender);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return dropped.count() == 2; }, 10000));
    EXPECT_EQ(toggles.count(), 0);
    EXPECT_EQ(shows.count(), 0);

    // One that still waits is answered as ever.
    expectHandOver(runtime.path());
    EXPECT_EQ(shows.count(), 1);
}

// A stopped program (SIGSTOP) keeps taking connections in the kernel's name and never answers: the
// toggle command says so well within its wait instead of waiting it out and calling it absent.
TEST_F(SingleInstanceTest, AStoppedProgramIsNotRespondingAndToldAtOnce)
{
    SingleInstance toggling(runtime.path());
    const std::string path = toggling.socketPath().toStdString();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, path.size());
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t program = ::fork();
    if (program == 0) {
        // Only calls that are safe after a fork: the stand-in listens and waits.
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (listener < 0 || ::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
            || ::listen(listener, 8) != 0)
            ::_exit(1);
        const char byte = 1;
        if (::write(ready[1], &byte, 1) != 1)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    ASSERT_GT(program, 0);
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::kill(program, SIGSTOP);
    ASSERT_TRUE(QTest::qWaitFor([&] { return InstancePeer::isStopped(program); }, 5000));

    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(toggling.requestCardToggle(), SingleInstance::Outcome::notResponding);
    EXPECT_LT(waited.elapsed(), SingleInstance::answerWait.count());

    ::kill(program, SIGKILL);
    ::waitpid(program, nullptr, 0);
    // Nobody listens now: absent, not unresponsive.
    EXPECT_EQ(toggling.requestCardToggle(), SingleInstance::Outcome::failed);
}
