#include "platform/linux/ProcessFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

using namespace tallowmark;

namespace {

// A real child process, whose end the test decides, and a folder for its files under a tree of the
// test's own, named by its pid.
struct ChildWithFiles {
    ChildWithFiles()
        : pid(fork())
    {
        if (pid == 0) {
            pause();
            _exit(0);
        }
        folder = root.path() + QLatin1Char('/') + QString::number(pid);
        QDir().mkpath(folder);
    }
    ~ChildWithFiles() { end(); }
    void end()
    {
        if (pid > 0 && kill(pid, SIGKILL) == 0)
            waitpid(pid, nullptr, 0);
        pid = -1;
    }

    pid_t pid;
    QTemporaryDir root;
    QString folder;
};

void write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// A process's files, kept while it runs.
TEST(ProcessFilesTest, AProcessesFilesAreReadOnceWhileItRunsAndAgainUnderItsPidOnceItEnded)
{
    ChildWithFiles process;
    ASSERT_GT(process.pid, 0);
    ASSERT_TRUE(QFileInfo(process.folder).isDir());
    const pid_t child = process.pid;
    const QString &folder = process.folder;
    write(folder + QStringLiteral("/cgroup"), "0::/app.slice/app-first.scope\n");
    ASSERT_TRUE(QFile::link(QStringLiteral("/usr/bin/first"), folder + QStringLiteral("/exe")));

    ProcessFiles kept(process.root.path());
    ProcessFiles looked(process.root.path(), false);
    EXPECT_EQ(kept.read(child, QStringLiteral("cgroup")), "0::/app.slice/app-first.scope\n");
    EXPECT_EQ(kept.executableName(child), QStringLiteral("first"));
    EXPECT_TRUE(kept.read(child, QStringLiteral("environ")).isEmpty());

    // The files change as if another process now had the pid, while the first one still runs.
    write(folder + QStringLiteral("/cgroup"), "0::/app.slice/app-second.scope\n");
    write(folder + QStringLiteral("/environ"), QByteArray("A=1\0", 4));
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/exe")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/usr/bin/second (deleted)"), folder + QStringLiteral("/exe")));
    EXPECT_TRUE(kept.stillRuns(child));
    EXPECT_EQ(kept.read(child, QStringLiteral("cgroup")), "0::/app.slice/app-first.scope\n");
    EXPECT_EQ(kept.executableName(child), QStringLiteral("first"));
    EXPECT_TRUE(kept.read(child, QStringLiteral("environ")).isEmpty());
    // A look that keeps nothing reads the files as they are.
    EXPECT_EQ(looked.read(child, QStringLiteral("cgroup")), "0::/app.slice/app-second.scope\n");
    EXPECT_EQ(looked.executableName(child), QStringLiteral("second"));

    process.end();
    EXPECT_FALSE(kept.stillRuns(child));
    EXPECT_EQ(kept.read(child, QStringLiteral("cgroup")), "0::/app.slice/app-second.scope\n");
    EXPECT_EQ(kept.read(child, QStringLiteral("environ")), QByteArray("A=1\0", 4));
    EXPECT_EQ(kept.executableName(child), QStringLiteral("second"));
}

// The system's files of a process tell no size: what is kept of one takes its own size, not the
// bound of the read (a quarter of a megabyte), for each of a desktop's many processes.
TEST(ProcessFilesTest, WhatIsKeptOfAFileTakesItsOwnSize)
{
    ProcessFiles files;
    const QByteArray status = files.read(getpid(), QStringLiteral("status"));
    ASSERT_FALSE(status.isEmpty());
    EXPECT_LT(status.capacity(), 2 * status.size() + 64);
}

// The questions of one look (the app in front, then its title) ask once whether the process runs; the
// next look asks again.
TEST(ProcessFilesTest, ALookAsksOnceWhetherAProcessRunsAndTheNextAsksAgain)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        pause();
        _exit(0);
    }
    QTemporaryDir root;
    const QString folder = root.path() + QLatin1Char('/') + QString::number(child);
    ASSERT_TRUE(QDir().mkpath(folder));
    write(folder + QStringLiteral("/cgroup"), "0::/app.slice/app-first.scope\n");

    ProcessFiles kept(root.path());
    {
        const ProcessFiles::Look look(kept);
        EXPECT_EQ(kept.read(child, QStringLiteral("cgroup")), "0::/app.slice/app-first.scope\n");
        write(folder + QStringLiteral("/cgroup"), "0::/app.slice/app-second.scope\n");
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        const ProcessFiles::Look inner(kept);
        EXPECT_TRUE(kept.stillRuns(child));
        EXPECT_EQ(kept.read(child, QStringLiteral("cgroup")), "0::/app.slice/app-first.scope\n");
    }
    EXPECT_FALSE(kept.stillRuns(child));
    EXPECT_EQ(kept.read(child, QStringLiteral("cgroup")), "0::/app.slice/app-second.scope\n");
}

} // namespace

// What a reading made of a file is kept with the process, as the file is; a new process under the pid
// is read and worked out again.
TEST(ProcessFilesTest, AReadingOfAFileIsWorkedOutOnceWhileTheProcessRuns)
{
    ChildWithFiles process;
    ASSERT_GT(process.pid, 0);
    ASSERT_TRUE(QFileInfo(process.folder).isDir());
    const pid_t child = process.pid;
    const QString &folder = process.folder;
    write(folder + QStringLiteral("/environ"), QByteArray("A=first\0", 8));

    // A plain function's count: zeroed here, as the program may run the test again (--gtest_repeat).
    static int readings;
    readings = 0;
    const ProcessFiles::Reading valueOfA = [](const QByteArray &content, qint32) {
        ++readings;
        return content.startsWith("A=") ? std::optional(QString::fromUtf8(content.mid(2)).remove(QChar(0))) : std::nullopt;
    };
    ProcessFiles kept(process.root.path());
    EXPECT_EQ(kept.readAs(child, QStringLiteral("environ"), valueOfA), QStringLiteral("first"));
    write(folder + QStringLiteral("/environ"), QByteArray("A=second\0", 9));
    EXPECT_EQ(kept.readAs(child, QStringLiteral("environ"), valueOfA), QStringLiteral("first"));
    EXPECT_EQ(readings, 1);

    process.end();
    EXPECT_EQ(kept.readAs(child, QStringLiteral("environ"), valueOfA), QStringLiteral("second"));
    EXPECT_EQ(readings, 2);
}

// Where no pidfd is to be had (here for a pid above any the kernel gives, in a tree of the test's
// own), a process is told apart by its start time: its files are kept while that stays, and read
// again once another process, started later, holds the pid.
TEST(ProcessFilesTest, WithoutAPidfdAProcessIsToldApartByItsStartTime)
{
    QTemporaryDir root;
    const qint32 pid = 2'000'000'000;
    const QString folder = root.path() + QLatin1Char('/') + QString::number(pid);
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto writeStat = [&folder](const QByteArray &startTime) {
        // The program's name holds a parenthesis and spaces of its own.
        write(folder + QStringLiteral("/stat"),
              "2000000000 (a) b c) S 1 1 1 0 -1 4194304 0 0 0 0 0 0 0 0 20 0 1 0 " + startTime + " 1000 0\n");
    };
    writeStat("12345");
    write(folder + QStringLiteral("/cgroup"), "0::/app.slice/app-first.scope\n");

    ProcessFiles kept(root.path());
    EXPECT_EQ(kept.read(pid, QStringLiteral("cgroup")), "0::/app.slice/app-first.scope\n");
    write(folder + QStringLiteral("/cgroup"), "0::/app.slice/app-second.scope\n");
    EXPECT_TRUE(kept.stillRuns(pid));
    EXPECT_EQ(kept.read(pid, QStringLiteral("cgroup")), "0::/app.slice/app-first.scope\n");

    writeStat("12399");
    EXPECT_FALSE(kept.stillRuns(pid));
    EXPECT_EQ(kept.read(pid, QStringLiteral("cgroup")), "0::/app.slice/app-second.scope\n");

    // Without a start time to tell it by, nothing is kept.
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/stat")));
    write(folder + QStringLiteral("/cgroup"), "0::/app.slice/app-third.scope\n");
    EXPECT_EQ(kept.read(pid, QStringLiteral("cgroup")), "0::/app.slice/app-third.scope\n");
    write(folder + QStringLiteral("/cgroup"), "0::/app.slice/app-fourth.scope\n");
    EXPECT_EQ(kept.read(pid, QStringLiteral("cgroup")), "0::/app.slice/app-fourth.scope\n");
}
