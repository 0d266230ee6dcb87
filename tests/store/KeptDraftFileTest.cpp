#include "platform/FileManager.h"
#include "store/KeptDraftFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tallowmark;

namespace {

int mode(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

// The data folder is a link to a folder on another disk, as users keep it on a mounted drive; the
// state folder is the user's own.
class KeptDraftFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir().mkpath(disk()));
        ASSERT_TRUE(QDir().mkpath(base()));
        ASSERT_TRUE(QFile::link(disk(), base() + QStringLiteral("/TallowMark")));
    }

    QString base() const { return root.filePath(QStringLiteral("data")); }
    QString disk() const { return root.filePath(QStringLiteral("mounted/TallowMark")); }
    QString state() const { return root.filePath(QStringLiteral("state/TallowMark")); }
    // The disk behind the link goes away.
    void unmount() { ASSERT_TRUE(QDir(root.filePath(QStringLiteral("mounted"))).rename(QStringLiteral("TallowMark"), QStringLiteral("away"))); }
    void mountAgain() { ASSERT_TRUE(QDir(root.filePath(QStringLiteral("mounted"))).rename(QStringLiteral("away"), QStringLiteral("TallowMark"))); }

    QTemporaryDir root;
    FileManager fileManager{base()};
};

const KeptDraftFile::Drafts typed{{QStringLiteral("app:com.example.editor"), {QStringLiteral("typed while the disk was gone"), std::nullopt}}};

} // namespace

TEST_F(KeptDraftFileTest, DraftsGoToTheStateFolderWhileTheDataFoldersDiskIsGoneAndComeBackFromThere)
{
    const KeptDraftFile file(fileManager, state());
    ASSERT_EQ(file.write(typed), KeptDraftFile::Kept::besideTheStore);
    EXPECT_TRUE(QFile::exists(disk() + QStringLiteral("/Kept Drafts.json")));

    unmount();
    KeptDraftFile::Drafts more = typed;
    more.insert(QStringLiteral("domain:example.com"), {QStringLiteral("and another"), std::nullopt});
    ASSERT_EQ(file.write(more), KeptDraftFile::Kept::inTheStateFolder);
    EXPECT_EQ(mode(state()), 0700);
    EXPECT_EQ(mode(*file.fallbackPath()), 0600);
    EXPECT_FALSE(QFile::exists(base() + QStringLiteral("/TallowMark/Kept Drafts.json")));

    // The next start, with the disk still gone.
    EXPECT_EQ(KeptDraftFile(fileManager, state()).read(), more);

    // The disk is back: both places are read, each draft once; the next write gathers them beside the store.
    mountAgain();
    EXPECT_EQ(KeptDraftFile(fileManager, state()).read(), more);
    ASSERT_EQ(file.write(more), KeptDraftFile::Kept::besideTheStore);
    EXPECT_FALSE(QFile::exists(*file.fallbackPath()));
    EXPECT_EQ(KeptDraftFile(fileManager, state()).read(), more);
}

// A context's draft in both files is taken once, from the one written last.
TEST_F(KeptDraftFileTest, ADraftInBothPlacesIsTakenOnceFromTheNewerFile)
{
    const QString editor = QStringLiteral("app:com.example.editor");
    const QString site = QStringLiteral("domain:example.com");
    const QString project = QStringLiteral("project:my-app");
    for (const bool stateIsNewer : {true, false}) {
        SCOPED_TRACE(stateIsNewer ? "the state folder's is newer" : "the store's is newer");
        const KeptDraftFile besideOnly(fileManager);
        const KeptDraftFile stateOnly(fileManager, state());
        ASSERT_EQ(besideOnly.write({{editor, {QStringLiteral("beside"), std::nullopt}}, {site, {QStringLiteral("site"), std::nullopt}}}),
                  KeptDraftFile::Kept::besideTheStore);
        unmount();
        ASSERT_EQ(stateOnly.write({{editor, {QStringLiteral("in state"), std::nullopt}}, {project, {QStringLiteral("project"), std::nullopt}}}),
                  KeptDraftFile::Kept::inTheStateFolder);
        mountAgain();
        QFile older(stateIsNewer ? *besideOnly.path() : *stateOnly.fallbackPath());
        ASSERT_TRUE(older.open(QIODevice::ReadWrite));
        ASSERT_TRUE(older.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        older.close();

        const KeptDraftFile::Drafts read = stateOnly.read();
        EXPECT_EQ(read.size(), 3);
        EXPECT_EQ(read.value(editor).text, stateIsNewer ? QStringLiteral("in state") : QStringLiteral("beside"));
        EXPECT_EQ(read.value(site).text, QStringLiteral("site"));
        EXPECT_EQ(read.value(project).text, QStringLiteral("project"));
        ASSERT_EQ(stateOnly.write({}), KeptDraftFile::Kept::besideTheStore);
        EXPECT_FALSE(QFile::exists(*besideOnly.path()));
        EXPECT_FALSE(QFile::exists(*stateOnly.fallbackPath()));
    }
}

TEST_F(KeptDraftFileTest, WithNeitherPlaceWritableTheDraftsAreKeptNowhere)
{
    unmount();
    EXPECT_EQ(KeptDraftFile(fileManager).write(typed), KeptDraftFile::Kept::nowhere);
    // The state folder lies under a file, as on a home that is not there either.
    QFile blocker(root.filePath(QStringLiteral("state")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(KeptDraftFile(fileManager, state()).write(typed), KeptDraftFile::Kept::nowhere);
}
