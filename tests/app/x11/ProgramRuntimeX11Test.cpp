#include "support/ProgramTest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

using namespace tallowmark;

namespace {

// The program and its `tallowmark` command in the test's home, where no terminal shows what they
// write: what they say to the user also goes to a stand-in for notify-send, which notes it.
class ProgramRuntimeX11Test : public ProgramTest {
protected:
    ProgramRuntimeX11Test()
        : ProgramTest(QStringLiteral(TALLOWMARK_PROGRAM), 40000)
    {
    }

    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X display";
        ASSERT_NO_FATAL_FAILURE(prepareHome(true));
        const QString bin = home.filePath(QStringLiteral("bin"));
        ASSERT_TRUE(QDir().mkpath(bin));
        QFile notifier(bin + QStringLiteral("/notify-send"));
        ASSERT_TRUE(notifier.open(QIODevice::WriteOnly));
        notifier.write("#!/bin/sh\nprintf '%s|' \"$@\" >> \"$TALLOWMARK_TEST_NOTICES\"\necho >> \"$TALLOWMARK_TEST_NOTICES\"\n");
        notifier.close();
        ASSERT_TRUE(notifier.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        environment = homeEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
        environment.insert(QStringLiteral("TALLOWMARK_TEST_NOTICES"), notices());
    }

    QString notices() const { return home.filePath(QStringLiteral("notices")); }
    QString noticesShown() const
    {
        QFile file(notices());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    bool waitUntilReady(QProcess &process)
    {
        return waitForLine(process, QStringLiteral("[TallowMarkShortcut] shortcut registered display=Ctrl+Shift+Space"));
    }

    // `tallowmark --toggle-card` in the test's environment: its status and what it wrote.
    std::pair<int, QString> toggle()
    {
        QProcess command;
        command.setProcessEnvironment(environment);
        command.setProcessChannelMode(QProcess::MergedChannels);
        command.start(programPath, {QStringLiteral("--toggle-card")});
        if (!command.waitForFinished(60000))
            return {-1, QString()};
        return {command.exitCode(), QString::fromUtf8(command.readAll())};
    }

    QProcessEnvironment environment;
};

// Lets a stopped program go on whatever the test's end.
struct Continue {
    qint64 process;
    ~Continue() { ::kill(pid_t(process), SIGCONT); }
};

} // namespace

// A stopped program (SIGSTOP) keeps its socket open in the kernel's name and never answers: a second
// start and the toggle command say it is not responding, instead of waiting 13 s and calling it
// absent; what they asked for meanwhile does not pop up once it goes on.
TEST_F(ProgramRuntimeX11Test, AStoppedProgramIsNotRespondingAndWhatWasAskedMeanwhileIsDropped)
{
    QProcess &program = start(environment);
    ASSERT_TRUE(waitUntilReady(program)) << logOf(program).toStdString();
    ASSERT_EQ(::kill(pid_t(program.processId()), SIGSTOP), 0);
    const Continue goOn{program.processId()};

    QElapsedTimer waited;
    waited.start();
    auto [status, said] = toggle();
    // Loose: a stopped program is seen at once, a busy one is waited for 15 s.
    EXPECT_LT(waited.elapsed(), 5000);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(said.contains(QStringLiteral("TallowMark is not responding"))) << said.toStdString();

    waited.restart();
    QProcess &second = start(environment);
    ASSERT_TRUE(second.waitForFinished(30000)) << logOf(second).toStdString();
    // Loose: the start itself takes seconds under the sanitizers; the wait it replaced was 13 s.
    EXPECT_LT(waited.elapsed(), 13000);
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(logOf(second).contains(QStringLiteral("TallowMark is not responding"))) << logOf(second).toStdString();

    EXPECT_TRUE(QTest::qWaitFor([&] { return noticesShown().count(QStringLiteral("TallowMark is not responding")) == 2; }, 10000))
        << noticesShown().toStdString();

    ASSERT_EQ(::kill(pid_t(program.processId()), SIGCONT), 0);
    ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkApp] dropped a request whose sender no longer waits"), 2))
        << logOf(program).toStdString();
    EXPECT_FALSE(logOf(program).contains(QStringLiteral("another start asked for the window")));
    EXPECT_FALSE(logOf(program).contains(QStringLiteral("the toggle-card command asked for the card")));

    // Going on, it answers again.
    EXPECT_EQ(toggle().first, 0);
    EXPECT_TRUE(waitForLine(program, QStringLiteral("the toggle-card command asked for the card")));
}

// $XDG_RUNTIME_DIR open to other users (0755), or unset while another local user holds the name a
// fixed fallback would take: the program starts in a private folder and the command finds it there.
TEST_F(ProgramRuntimeX11Test, AnUnsuitableRuntimeFolderIsPassedOverByProgramAndCommandAlike)
{
    const struct {
        const char *name;
        void (*prepare)(const QString &runtime, const QString &temporary, QProcessEnvironment &environment);
        const char *said;
    } cases[] = {
        {"XDG_RUNTIME_DIR with mode 0755",
         [](const QString &runtime, const QString &, QProcessEnvironment &) {
             ::chmod(QFile::encodeName(runtime).constData(), 0755);
         },
         "mode 0755"},
        {"XDG_RUNTIME_DIR unset, /tmp/runtime-<user> taken",
         [](const QString &, const QString &temporary, QProcessEnvironment &environment) {
             environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
             const QString taken = temporary + QStringLiteral("/runtime-") + qEnvironmentVariable("USER", QStringLiteral("root"));
             QDir().mkpath(taken);
             ::chmod(QFile::encodeName(taken).constData(), 0777);
             // Another user's, where the test may make it so.
             if (::geteuid() == 0 && ::chown(QFile::encodeName(taken).constData(), 65534, 65534) != 0)
                 ADD_FAILURE() << "cannot give the folder away";
         },
         "XDG_RUNTIME_DIR is not set"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(SetUp());
        const QString temporary = home.filePath(QStringLiteral("tmp-") + QString::fromLatin1(c.name).left(3));
        ASSERT_TRUE(QDir().mkpath(temporary));
        environment.insert(QStringLiteral("TMPDIR"), temporary);
        c.prepare(runtimeFolder(), temporary, environment);

        QProcess &program = start(environment);
        ASSERT_TRUE(waitUntilReady(program)) << logOf(program).toStdString();
        EXPECT_TRUE(logOf(program).contains(QLatin1String(c.said))) << logOf(program).toStdString();
        EXPECT_FALSE(QFile::exists(runtimeFolder() + QStringLiteral("/com.tallowmark.app.socket")));

        EXPECT_EQ(toggle().first, 0);
        EXPECT_TRUE(waitForLine(program, QStringLiteral("the toggle-card command asked for the card")))
            << logOf(program).toStdString();
        program.terminate();
        ASSERT_TRUE(program.waitForFinished(20000));
        ::chmod(QFile::encodeName(runtimeFolder()).constData(), 0700);
    }
}
