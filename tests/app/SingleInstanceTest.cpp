#include "app/SingleInstance.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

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
    QTemporaryDir runtime;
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
    EXPECT_FALSE(nobody.requestCardToggle());

    SingleInstance running(runtime.path());
    ASSERT_EQ(running.claim(), SingleInstance::Outcome::primary) << running.errorText().toStdString();
    QSignalSpy toggles(&running, &SingleInstance::cardToggleRequested);
    QSignalSpy shows(&running, &SingleInstance::anotherStartRequested);

    std::atomic<bool> answered = false;
    std::atomic<bool> done = false;
    QThread *command = QThread::create([&] {
        SingleInstance toggling(runtime.path());
        answered = toggling.requestCardToggle();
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

    EXPECT_EQ(holder.claim(200ms), SingleInstance::Outcome::failed);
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
