#include "transfer/TransferDestination.h"
#include "transfer/TransferFileNames.h"

#include "support/ScriptedFileManager.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

// Notes whether the destination was ever missing around a move.
class WatchingFileManager final : public FileManager {
public:
    WatchingFileManager(const QString &base, QString watched)
        : FileManager(base)
        , m_watched(std::move(watched))
    {
    }
    void moveItem(const QString &from, const QString &to) const override
    {
        look();
        FileManager::moveItem(from, to);
        look();
    }
    bool destinationWasMissing() const { return m_missing; }

private:
    void look() const { m_missing = m_missing || !QFileInfo::exists(m_watched); }

    QString m_watched;
    mutable bool m_missing = false;
};

class TransferDestinationTest : public testing::Test {
protected:
    QString path(const QString &relative) const { return m_base.filePath(relative); }
    QStringList entries() const
    {
        return QDir(m_base.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    QString stagedPackage(const QByteArray &marker)
    {
        const QString staging = path(QStringLiteral(".Staging-") + QString::fromLatin1(marker));
        writeFile(staging + QStringLiteral("/data.json"), marker);
        return staging;
    }

    QTemporaryDir m_base;
    FileManager m_fileManager{m_base.path()};
};

} // namespace

TEST_F(TransferDestinationTest, StagingLiesHiddenBesideTheDestinationAndGoesUnlessPlaced)
{
    const QString destination = path(QStringLiteral("out/b.tallowmarkbackup"));
    QString staged;
    {
        const TransferDestination::StagingFolder staging(destination, TransferDestination::StagingFolder::Kind::backup,
                                                         m_fileManager);
        staged = staging.path();
        EXPECT_EQ(QFileInfo(staged).absolutePath(), path(QStringLiteral("out")));
        EXPECT_TRUE(QFileInfo(staged).fileName().startsWith(QLatin1String(".TallowMarkBackup-")));
        EXPECT_TRUE(QFileInfo(staged).isDir());
    }
    EXPECT_FALSE(QFileInfo::exists(staged));

    TransferDestination::StagingFolder staging(destination, TransferDestination::StagingFolder::Kind::markdownExport,
                                               m_fileManager);
    EXPECT_TRUE(QFileInfo(staging.path()).fileName().startsWith(QLatin1String(".TallowMarkMarkdownExport-")));
    writeFile(staging.path() + QStringLiteral("/Media/a.png"));
    staging.moveToDestination();
    EXPECT_TRUE(QFileInfo::exists(destination + QStringLiteral("/Media/a.png")));
    EXPECT_EQ(QDir(path(QStringLiteral("out"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("b.tallowmarkbackup")});
}

TEST_F(TransferDestinationTest, TheSweepLeavesTheFoldersOfARunningExportAlone)
{
    const QString destination = path(QStringLiteral("b.tallowmarkbackup"));
    const TransferDestination::StagingFolder running(destination, TransferDestination::StagingFolder::Kind::backup,
                                                     m_fileManager);
    writeFile(running.path() + QStringLiteral("/attachments/a.png"));
    const QString crashed = path(QStringLiteral(".TallowMarkBackup-") + TransferFileNames::newUUIDString());
    writeFile(crashed + QStringLiteral("/attachments/a.png"));

    const TransferDestination::StagingFolder next(destination, TransferDestination::StagingFolder::Kind::backup,
                                                  m_fileManager);

    EXPECT_TRUE(QFileInfo::exists(running.path() + QStringLiteral("/attachments/a.png")));
    EXPECT_FALSE(QFileInfo::exists(crashed));
    EXPECT_EQ(entries().size(), 2);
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
             writeFile(at + QStringLiteral("/Projects/My App.md"));
             writeFile(at + QStringLiteral("/Media/C1-A1.png"));
         }},
        {"backup package with a file manager's leftovers",
         [](const QString &at) {
             writeFile(at + QStringLiteral("/data.json"));
             writeFile(at + QStringLiteral("/.DS_Store"));
             writeFile(at + QStringLiteral("/attachments/._a.png"));
             writeFile(at + QStringLiteral("/thumbnails/Thumbs.db"));
         }},
        {"markdown export with a file manager's leftovers",
         [](const QString &at) {
             writeFile(at + QStringLiteral("/Websites/example.com.md"));
             writeFile(at + QStringLiteral("/Websites/.directory"));
             writeFile(at + QStringLiteral("/Media/desktop.ini"));
         }},
        {"empty folder", [](const QString &at) { QDir().mkpath(at); }},
    };
    ScriptedFileManager noSwap(m_base.path());
    noSwap.swapsItems = false;
    for (const FileManager *fileManager : {static_cast<const FileManager *>(&m_fileManager), static_cast<const FileManager *>(&noSwap)}) {
        for (const Case &testCase : cases) {
            SCOPED_TRACE(std::string(testCase.name) + (fileManager == &noSwap ? ", without the swap" : ""));
            const QString destination = path(QStringLiteral("new.tallowmarkbackup"));
            TransferDestination::removeItemQuietly(destination);
            testCase.make(destination);
            TransferDestination::replaceItem(destination, stagedPackage("new"), *fileManager);
            EXPECT_EQ(readFile(destination + QStringLiteral("/data.json")), QByteArray("new"));
            EXPECT_EQ(entries(), QStringList{QStringLiteral("new.tallowmarkbackup")}) << "nothing left beside it";
        }
    }
}

TEST_F(TransferDestinationTest, TheDestinationIsNeverEmptyWhileItIsReplaced)
{
    writeFile(path(QStringLiteral("probe-a")));
    writeFile(path(QStringLiteral("probe-b")));
    if (!m_fileManager.exchangeItems(path(QStringLiteral("probe-a")), path(QStringLiteral("probe-b"))))
        GTEST_SKIP() << "the file system of the temporary folder cannot swap entries";
    QFile::remove(path(QStringLiteral("probe-a")));
    QFile::remove(path(QStringLiteral("probe-b")));
    const QString destination = path(QStringLiteral("new.tallowmarkbackup"));
    writeFile(destination + QStringLiteral("/data.json"), "old");
    const WatchingFileManager watching(m_base.path(), destination);

    TransferDestination::replaceItem(destination, stagedPackage("new"), watching);

    EXPECT_FALSE(watching.destinationWasMissing());
    EXPECT_EQ(readFile(destination + QStringLiteral("/data.json")), QByteArray("new"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("new.tallowmarkbackup")}) << "the former package is deleted";
}

TEST_F(TransferDestinationTest, RefusesAFolderThatIsNotOurs)
{
    const QString destination = path(QStringLiteral("new.tallowmarkbackup"));
    // A user's folder, one holding data.json as a folder, Markdown- and backup-like ones with a
    // stranger inside at any depth.
    const std::vector<std::vector<const char *>> foreignFolders = {
        {"Documents/thesis.tex"},
        {"data.json/x"},
        {"Media/a.png", "notes.txt"},
        {"Projects/thesis/ch1.tex", "Media/cover.png"},
        {"Apps/todo.txt", "Media/a.png"},
        {"Media/shots/a.png"},
        {"data.json", "attachments/2024/a.png"},
        {"data.json", "thumbnails"},
    };
    for (const auto &files : foreignFolders) {
        SCOPED_TRACE(files.front());
        TransferDestination::removeItemQuietly(destination);
        for (const char *file : files)
            writeFile(destination + QLatin1Char('/') + QString::fromLatin1(file), "precious");
        EXPECT_TRUE(QFileInfo::exists(destination + QLatin1Char('/') + QString::fromLatin1(files.front())));
        const QString staging = stagedPackage("new");
        EXPECT_THROW(TransferDestination::replaceItem(destination, staging, m_fileManager), TallowMarkDestinationError);
        EXPECT_FALSE(TransferDestination::isReplaceable(destination));
        TransferDestination::removeItemQuietly(staging);
        EXPECT_EQ(entries(), QStringList{QStringLiteral("new.tallowmarkbackup")});
    }
    EXPECT_EQ(readFile(destination + QStringLiteral("/thumbnails")), QByteArray("precious"));

    // A link inside is not what an export writes either.
    TransferDestination::removeItemQuietly(destination);
    writeFile(destination + QStringLiteral("/data.json"));
    writeFile(path(QStringLiteral("elsewhere/a.png")));
    QDir().mkpath(destination + QStringLiteral("/attachments"));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("elsewhere/a.png")), destination + QStringLiteral("/attachments/a.png")));
    EXPECT_FALSE(TransferDestination::isReplaceable(destination));
}

TEST_F(TransferDestinationTest, AFailedMovePutsTheFormerPackageBack)
{
    ScriptedFileManager failing(m_base.path());
    failing.swapsItems = false;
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

TEST_F(TransferDestinationTest, APackageLeftAsideByAnEndedProgramIsPutBackAtTheNextStart)
{
    // The program ends between the two moves: the new package never arrives, the former one lies
    // aside under a hidden name (here both moves after the first fail, as if nothing ran them).
    QTemporaryDir home;
    QDir().mkpath(home.filePath(QStringLiteral("TallowMark")));
    ScriptedFileManager ending(home.path());
    ending.swapsItems = false;
    ending.failMoveFrom = [](const QString &from) {
        const QString name = QFileInfo(from).fileName();
        return name.startsWith(QLatin1String(".Staging")) || name.startsWith(QLatin1String(".TallowMarkReplaced-"));
    };
    const QString destination = path(QStringLiteral("weekly.tallowmarkbackup"));
    writeFile(destination + QStringLiteral("/data.json"), "old");
    const QString staging = stagedPackage("new");
    EXPECT_THROW(TransferDestination::replaceItem(destination, staging, ending), FileManagerError);
    TransferDestination::removeItemQuietly(staging);
    ASSERT_FALSE(QFileInfo::exists(destination)) << "the backup is hidden";

    // No export into that folder follows; the next start alone puts it back.
    TransferDestination::restoreInterruptedReplacements(FileManager(home.path()));

    EXPECT_EQ(readFile(destination + QStringLiteral("/data.json")), QByteArray("old"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("weekly.tallowmarkbackup")});
    EXPECT_EQ(QDir(home.filePath(QStringLiteral("TallowMark"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList()) << "no note of it is left";
}
