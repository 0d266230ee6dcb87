#include "platform/linux/InstancePeer.h"
#include "platform/linux/RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tallowmark;

namespace {

// A uid that is not the test's: what another local user's folder looks like.
constexpr uid_t otherUser = 65534;

class RuntimeFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        places = placesIn(root);
    }

    // A home of its own in `folder`, with no runtime folder made yet.
    static RuntimeFolder::Places placesIn(const QTemporaryDir &folder)
    {
        QDir().mkpath(folder.filePath(QStringLiteral("tmp")));
        RuntimeFolder::Places made;
        made.runtimeDirectory = folder.filePath(QStringLiteral("runtime")).toStdString();
        made.temporaryDirectory = folder.filePath(QStringLiteral("tmp")).toStdString();
        made.stateDirectory = folder.filePath(QStringLiteral("state/TallowMark")).toStdString();
        made.hostName = "desk";
        made.user = ::getuid();
        return made;
    }

    QString path(const char *relative) const { return root.filePath(QString::fromLatin1(relative)); }

    // A folder made as the case says: `mode`, and another user's when `foreign`.
    static bool makeFolder(const std::string &folder, mode_t mode, bool foreign = false)
    {
        return ::mkdir(folder.c_str(), 0700) == 0 && ::chmod(folder.c_str(), mode) == 0
            && (!foreign || ::chown(folder.c_str(), otherUser, otherUser) == 0);
    }

    // The folder is a private one made by the rule, in the place given for it.
    static void expectPrivateFolder(const std::string &folder, const RuntimeFolder::Places &places)
    {
        EXPECT_EQ(folder.rfind(places.temporaryDirectory + "/tallowmark-" + std::to_string(places.user) + "-", 0), 0u)
            << folder;
        EXPECT_EQ(RuntimeFolder::unsuitability(folder, places.user, false), "") << folder;
    }

    static bool canActAsAnotherUser() { return ::geteuid() == 0; }

    QTemporaryDir root;
    RuntimeFolder::Places places;
};

} // namespace

// The program and the command end up in the same folder whatever $XDG_RUNTIME_DIR is.
TEST_F(RuntimeFolderTest, ProgramAndCommandChooseTheSameFolder)
{
    const struct {
        const char *name;
        // Makes $XDG_RUNTIME_DIR as the case has it; false when the case cannot be made here.
        bool (*make)(RuntimeFolder::Places &);
        bool used;
        const char *reason;
    } cases[] = {
        {"the user's alone", [](RuntimeFolder::Places &p) { return makeFolder(p.runtimeDirectory, 0700); }, true, ""},
        {"open to others (0755)", [](RuntimeFolder::Places &p) { return makeFolder(p.runtimeDirectory, 0755); }, false,
         "mode 0755"},
        {"writable by all (1777)", [](RuntimeFolder::Places &p) { return makeFolder(p.runtimeDirectory, 01777); },
         false, "mode 1777"},
        {"another user's",
         [](RuntimeFolder::Places &p) { return canActAsAnotherUser() && makeFolder(p.runtimeDirectory, 0700, true); },
         false, "another user"},
        {"missing", [](RuntimeFolder::Places &) { return true; }, false, "cannot be read"},
        {"a file",
         [](RuntimeFolder::Places &p) {
             QFile file(QString::fromStdString(p.runtimeDirectory));
             return file.open(QIODevice::WriteOnly);
         },
         false, "not a folder"},
        {"relative",
         [](RuntimeFolder::Places &p) {
             p.runtimeDirectory = "runtime";
             return true;
         },
         false, "not an absolute path"},
        {"not set",
         [](RuntimeFolder::Places &p) {
             p.runtimeDirectory.clear();
             return true;
         },
         false, "not set"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir fresh;
        ASSERT_TRUE(fresh.isValid());
        RuntimeFolder::Places places = placesIn(fresh);
        if (!c.make(places)) {
            std::printf("skipped: %s (needs root)\n", c.name);
            continue;
        }
        const RuntimeFolder::Choice program = RuntimeFolder::prepare(places);
        ASSERT_FALSE(program.folder.empty()) << program.reason;
        EXPECT_EQ(RuntimeFolder::find(places).folder, program.folder);
        if (c.used) {
            EXPECT_EQ(program.folder, places.runtimeDirectory);
            EXPECT_EQ(program.reason, "");
        } else {
            expectPrivateFolder(program.folder, places);
            EXPECT_NE(program.reason.find(c.reason), std::string::npos) << program.reason;
            // The record of the private folder is the user's alone too.
            struct stat record {};
            ASSERT_EQ(::stat((places.stateDirectory + "/runtime-folder-desk").c_str(), &record), 0);
            EXPECT_EQ(record.st_mode & 077, 0u);
        }
    }
}

TEST_F(RuntimeFolderTest, ThePrivateFolderStaysTheSameFromStartToStart)
{
    places.runtimeDirectory.clear();
    const std::string first = RuntimeFolder::prepare(places).folder;
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(RuntimeFolder::prepare(places).folder, first);
    EXPECT_EQ(RuntimeFolder::find(places).folder, first);
    // Another machine sharing the home keeps a folder of its own.
    RuntimeFolder::Places other = places;
    other.hostName = "laptop";
    EXPECT_TRUE(RuntimeFolder::find(other).folder.empty());
    EXPECT_NE(RuntimeFolder::prepare(other).folder, first);
}

// Nothing lies at a name another local user can guess and take first; a recorded folder that was
// swept away and made again by someone else, or opened, or replaced by a link, is not trusted.
TEST_F(RuntimeFolderTest, ARecordedFolderThatIsNoLongerTheUsersAloneIsReplaced)
{
    places.runtimeDirectory.clear();
    // Another user took the name a fixed rule would choose.
    ASSERT_TRUE(makeFolder(places.temporaryDirectory + "/runtime-" + std::to_string(places.user), 0777));

    const struct {
        const char *name;
        bool (*spoil)(const std::string &folder);
    } cases[] = {
        {"another user's now",
         [](const std::string &folder) {
             return canActAsAnotherUser() && ::rmdir(folder.c_str()) == 0 && makeFolder(folder, 0700, true);
         }},
        {"opened to others", [](const std::string &folder) { return ::chmod(folder.c_str(), 0755) == 0; }},
        {"a link to a folder of the user's",
         [](const std::string &folder) {
             const std::string target = folder + "-target";
             return makeFolder(target, 0700) && ::rmdir(folder.c_str()) == 0 && ::symlink(target.c_str(), folder.c_str()) == 0;
         }},
        {"gone", [](const std::string &folder) { return ::rmdir(folder.c_str()) == 0; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string recorded = RuntimeFolder::prepare(places).folder;
        ASSERT_FALSE(recorded.empty());
        expectPrivateFolder(recorded, places);
        if (!c.spoil(recorded)) {
            std::printf("skipped: %s (needs root)\n", c.name);
            continue;
        }
        EXPECT_TRUE(RuntimeFolder::find(places).folder.empty()) << "the command knocks at no untrusted folder";
        const std::string replaced = RuntimeFolder::prepare(places).folder;
        EXPECT_NE(replaced, recorded);
        expectPrivateFolder(replaced, places);
        EXPECT_EQ(RuntimeFolder::find(places).folder, replaced);
    }
}

TEST_F(RuntimeFolderTest, WithoutAStateFolderTheProgramSaysWhyItCannotStart)
{
    places.runtimeDirectory.clear();
    QFile blocker(path("state"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const RuntimeFolder::Choice choice = RuntimeFolder::prepare(places);
    EXPECT_TRUE(choice.folder.empty());
    EXPECT_NE(choice.reason.find("XDG_RUNTIME_DIR is not set"), std::string::npos) << choice.reason;
    EXPECT_NE(choice.reason.find(places.stateDirectory), std::string::npos) << choice.reason;

    places.stateDirectory.clear();
    EXPECT_TRUE(RuntimeFolder::prepare(places).folder.empty());
    EXPECT_TRUE(RuntimeFolder::find(places).folder.empty());
}

// A temporary folder too deep for a socket's address falls back to /tmp.
TEST_F(RuntimeFolderTest, ATemporaryFolderTooDeepForASocketFallsBackToTmp)
{
    places.runtimeDirectory.clear();
    places.temporaryDirectory = path("tmp").toStdString() + "/" + std::string(120, 'd');
    const std::string folder = RuntimeFolder::prepare(places).folder;
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.rfind("/tmp/tallowmark-", 0), 0u) << folder;
    EXPECT_EQ(RuntimeFolder::find(places).folder, folder);
    ::rmdir(folder.c_str());
}

// A stopped program (SIGSTOP) still takes connections in the kernel's name: the peer's process is
// what tells it from a busy one.
TEST(InstancePeerTest, TellsAStoppedListenerFromARunningOneAndSeesAHangUp)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.filePath(QStringLiteral("s")).toStdString();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, path.size());
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    // The listening process: a child that only waits.
    const pid_t child = ::fork();
    if (child == 0) {
        for (;;)
            ::pause();
    }
    ASSERT_GT(child, 0);
    ::close(listener);

    const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::connect(client, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    // The credentials are those of whoever listened: this process made the socket, before the fork.
    EXPECT_EQ(InstancePeer::ofSocket(client), ::getpid());
    EXPECT_FALSE(InstancePeer::isStopped(::getpid()));
    ::kill(child, SIGSTOP);
    EXPECT_TRUE(QTest::qWaitFor([&] { return InstancePeer::isStopped(child); }, 5000));
    ::kill(child, SIGCONT);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !InstancePeer::isStopped(child); }, 5000));
    EXPECT_FALSE(InstancePeer::isStopped(0));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_FALSE(InstancePeer::hasHungUp(pair[0]));
    ASSERT_EQ(::write(pair[1], "x", 1), 1);
    ::close(pair[1]);
    EXPECT_FALSE(InstancePeer::hasHungUp(pair[0])) << "what it sent is still to be read";
    char byte = 0;
    ASSERT_EQ(::read(pair[0], &byte, 1), 1);
    EXPECT_TRUE(InstancePeer::hasHungUp(pair[0]));
    ::close(pair[0]);
    ::close(client);
}
