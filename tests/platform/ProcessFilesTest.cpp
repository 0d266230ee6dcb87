#include "platform/linux/ProcessFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace tallowmark;

namespace {

void write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// A process's files under a tree of the test's own, named by a real child process's pid, whose end the
// test decides.
TEST(ProcessFilesTest, AProcessesFilesAreReadOnceWhileItRunsAndAgainUnderItsPidOnceItEnded)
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
    ASSERT_TRUE(QFile::link(QStringLiteral("/usr/bin/first"), folder + QStringLiteral("/exe")));

    ProcessFiles kept(root.path());
    ProcessFiles looked(root.path(), false);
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

    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_FALSE(kept.stillRuns(child));
    EXPECT_EQ(kept.read(child, QStringLiteral("cgroup")), "0::/app.slice/app-second.scope\n");
    EXPECT_EQ(kept.read(child, QStringLiteral("environ")), QByteArray("A=1\0", 4));
    EXPECT_EQ(kept.executableName(child), QStringLiteral("second"));
}

} // namespace

// What a reading made of a file is kept with the process, as the file is; a new process under the pid
// is read and worked out again.
TEST(ProcessFilesTest, AReadingOfAFileIsWorkedOutOnceWhileTheProcessRuns)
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
    write(folder + QStringLiteral("/environ"), QByteArray("A=first\0", 8));

    static int readings = 0;
    const ProcessFiles::Reading valueOfA = [](const QByteArray &content, qint32) {
        ++readings;
        return content.startsWith("A=") ? std::optional(QString::fromUtf8(content.mid(2)).remove(QChar(0))) : std::nullopt;
    };
    ProcessFiles kept(root.path());
    EXPECT_EQ(kept.readAs(child, QStringLiteral("environ"), valueOfA), QStringLiteral("first"));
    write(folder + QStringLiteral("/environ"), QByteArray("A=second\0", 9));
    EXPECT_EQ(kept.readAs(child, QStringLiteral("environ"), valueOfA), QStringLiteral("first"));
    EXPECT_EQ(readings, 1);

    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(kept.readAs(child, QStringLiteral("environ"), valueOfA), QStringLiteral("second"));
    EXPECT_EQ(readings, 2);
}
