#include "transfer/TransferDestination.h"

#include "support/ScriptedFileManager.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

// Fails the move of the staging folder onto the destination.
class TransferDestinationTest : public testing::Test {
protected:
    QString path(const QString &relative) const { return m_base.filePath(relative); }
    QStringList entries() const
    {
        return QDir(m_base.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    QString stagedPackage(const QByteArray &marker)
    {
        const QString staging =
            TransferDestination::createStagingFolder(path(QStringLiteral("new.tallowmarkbackup")), QStringLiteral("Staging-"), m_fileManager);
        writeFile(staging + QStringLiteral("/data.json"), marker);
        return staging;
    }

    QTemporaryDir m_base;
    FileManager m_fileManager{m_base.path()};
};

} // namespace

TEST_F(TransferDestinationTest, StagingLiesHiddenBesideTheDestination)
{
    const QString staging =
        TransferDestination::createStagingFolder(path(QStringLiteral("out/b.tallowmarkbackup")), QStringLiteral("TallowMarkBackup-"), m_fileManager);
    EXPECT_EQ(QFileInfo(staging).absolutePath(), path(QStringLiteral("out")));
    EXPECT_TRUE(QFileInfo(staging).fileName().startsWith(QLatin1String(".TallowMarkBackup-")));
    EXPECT_TRUE(QFileInfo(staging).isDir());
}

TEST_F(TransferDestinationTest, ReplacesOurFoldersAndPlainFiles)
{
    struct Case {
        const char *name;
        std::function<void(const QString &)> make;
    };
    const Case cases[] = {
        {"nothing there", [](const QString &) {}},
        {"plain file", [](const QString &at) { writeFile(at, "old file"); }},
        {"backup package",
         [](const QString &at) {
             writeFile(at + QStringLiteral("/data.json"));
             writeFile(at + QStringLiteral("/attachments/a.png"));
             QDir().mkpath(at + QStringLiteral("/thumbnails"));
         }},
        {"markdown export",
         [](const QString &at) {
             writeFile(at + QStringLiteral("/Apps/Mail.md"));
             QDir().mkpath(at + QStringLiteral("/Media"));
         }},
        {"empty folder", [](const QString &at) { QDir().mkpath(at); }},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const QString destination = path(QStringLiteral("new.tallowmarkbackup"));
        TransferDestination::removeItemQuietly(destination);
        testCase.make(destination);
        TransferDestination::replaceItem(destination, stagedPackage("new"), m_fileManager);
        EXPECT_EQ(readFile(destination + QStringLiteral("/data.json")), QByteArray("new"));
        EXPECT_EQ(entries(), QStringList{QStringLiteral("new.tallowmarkbackup")}) << "nothing left beside it";
    }
}

TEST_F(TransferDestinationTest, RefusesAFolderThatIsNotOurs)
{
    const QString destination = path(QStringLiteral("new.tallowmarkbackup"));
    // A user's folder, one holding data.json as a folder, a Markdown-like one with a stranger inside.
    const std::vector<std::vector<const char *>> foreignFolders = {
        {"Documents/thesis.tex"}, {"data.json/x"}, {"Media/a.png", "notes.txt"}};
    for (const auto &files : foreignFolders) {
        SCOPED_TRACE(files.front());
        TransferDestination::removeItemQuietly(destination);
        for (const char *file : files)
            writeFile(destination + QLatin1Char('/') + QString::fromLatin1(file), "precious");
        const QString staging = stagedPackage("new");
        EXPECT_THROW(TransferDestination::replaceItem(destination, staging, m_fileManager), TallowMarkDestinationError);
        EXPECT_FALSE(TransferDestination::isReplaceable(destination));
        TransferDestination::removeItemQuietly(staging);
        EXPECT_EQ(entries(), QStringList{QStringLiteral("new.tallowmarkbackup")});
    }
    EXPECT_EQ(readFile(destination + QStringLiteral("/notes.txt")), QByteArray("precious"));
}

TEST_F(TransferDestinationTest, AFailedMovePutsTheFormerPackageBack)
{
    ScriptedFileManager failing(m_base.path());
    failing.failMoveFrom = ScriptedFileManager::namedStarting(QStringLiteral(".Staging"));
    failing.failureMessage = "device busy";
    const QString destination = path(QStringLiteral("new.tallowmarkbackup"));
    writeFile(destination + QStringLiteral("/data.json"), "old");
    const QString staging = stagedPackage("new");

    EXPECT_THROW(TransferDestination::replaceItem(destination, staging, failing), FileManagerError);
    EXPECT_EQ(readFile(destination + QStringLiteral("/data.json")), QByteArray("old"));
    TransferDestination::removeItemQuietly(staging);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("new.tallowmarkbackup")});
}

TEST_F(TransferDestinationTest, RemovingDoesNotFollowLinks)
{
    writeFile(path(QStringLiteral("keep/file")), "kept");
    QDir().mkpath(path(QStringLiteral("ours")));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("keep")), path(QStringLiteral("ours/link"))));
    TransferDestination::removeItemQuietly(path(QStringLiteral("ours")));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("ours"))));
    EXPECT_EQ(readFile(path(QStringLiteral("keep/file"))), QByteArray("kept"));
}
