#include "platform/InfoDictionary.h"
#include "store/TallowMarkDatabaseError.h"
#include "store/TallowMarkReleaseConfiguration.h"
#include "support/RecordingSystemLog.h"
#include "support/ScriptedFileManager.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

using namespace tallowmark;
namespace Release = TallowMarkReleaseConfiguration;

namespace {

class ApplicationSupportTakeover : public testing::Test {
protected:
    QString base(const QString &relative) const { return m_base.filePath(relative); }
    QString current(const QString &relative = {}) const { return base(QStringLiteral("TallowMark/") + relative); }
    QString former(const QString &relative = {}) const { return base(QStringLiteral("Frimbo/") + relative); }

    QTemporaryDir m_base;
    FileManager m_fileManager{m_base.path()};
    RecordingSystemLog m_log;
};

} // namespace

TEST_F(ApplicationSupportTakeover, WithoutAFormerFolderOnlyTheNameIsAppended)
{
    EXPECT_EQ(Release::applicationSupportURL(m_fileManager), current().chopped(1));
    EXPECT_FALSE(QFileInfo::exists(current())) << "the database manager creates the folder";
    EXPECT_TRUE(m_log.standardOutput().isEmpty());
}

TEST_F(ApplicationSupportTakeover, FormerFolderAloneIsCopiedWholeAndItsDatabaseRenamed)
{
    writeFile(former(QStringLiteral("frimbo.sqlite")), "db");
    writeFile(former(QStringLiteral("frimbo.sqlite-wal")), "wal");
    writeFile(former(QStringLiteral("Attachments/a.png")), "png");
    writeFile(former(QStringLiteral(".hidden")), "h");
    writeFile(base(QStringLiteral("outside/secret")), "secret");
    ASSERT_TRUE(QFile::link(base(QStringLiteral("outside")), former(QStringLiteral("link"))));

    Release::applicationSupportURL(m_fileManager);

    EXPECT_EQ(readFile(current(QStringLiteral("tallowmark.sqlite"))), QByteArray("db"));
    EXPECT_EQ(readFile(current(QStringLiteral("tallowmark.sqlite-wal"))), QByteArray("wal"))
        << "the journal moves with the database";
    EXPECT_FALSE(QFileInfo::exists(current(QStringLiteral("frimbo.sqlite-wal"))));
    EXPECT_EQ(readFile(current(QStringLiteral("Attachments/a.png"))), QByteArray("png"));
    EXPECT_TRUE(QFileInfo::exists(current(QStringLiteral(".hidden"))));
    EXPECT_TRUE(QFileInfo(current(QStringLiteral("link"))).isSymLink()) << "links are copied as links";
    EXPECT_EQ(readFile(former(QStringLiteral("frimbo.sqlite"))), QByteArray("db")) << "the former folder stays";
    EXPECT_EQ(m_log.standardOutput(),
              (QStringList{QStringLiteral("[TallowMarkMigration] Copied existing pre-rename data into ")
                               + current().chopped(1) + QStringLiteral("."),
                           QStringLiteral("[TallowMarkMigration] Renamed the local database file to tallowmark.sqlite.")}));
    ASSERT_FALSE(m_log.systemLog().empty());
    EXPECT_EQ(m_log.systemLog()[0].category, QStringLiteral("DataMigration"));
    EXPECT_EQ(m_log.systemLog()[0].type, SystemLog::Type::Default);
}

TEST_F(ApplicationSupportTakeover, AFormerPathThatIsNoFolderCountsAsNoFormerFolder)
{
    const QString formerPath = former().chopped(1);
    struct Case {
        const char *name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"dangling link", [&] { ASSERT_TRUE(QFile::link(base(QStringLiteral("gone")), formerPath)); }},
        {"link to a file", [&] { writeFile(base(QStringLiteral("file")), "x"); ASSERT_TRUE(QFile::link(base(QStringLiteral("file")), formerPath)); }},
        {"plain file", [&] { writeFile(formerPath, "x"); }},
    };
    for (const bool currentExists : {false, true}) {
        for (const Case &testCase : cases) {
            SCOPED_TRACE(std::string(testCase.name) + (currentExists ? ", current folder present" : ""));
            QFile::remove(formerPath);
            QDir(current()).removeRecursively();
            if (currentExists)
                QDir().mkpath(current());
            testCase.make();
            m_log.clear();

            EXPECT_EQ(Release::applicationSupportURL(m_fileManager), current().chopped(1));

            const QFileInfo resolved(current().chopped(1));
            EXPECT_FALSE(resolved.isSymLink());
            EXPECT_EQ(resolved.exists(), currentExists);
            if (currentExists) {
                EXPECT_TRUE(QDir(current()).isEmpty());
            }
            EXPECT_TRUE(m_log.standardOutput().isEmpty());
        }
    }

    // A link to a folder is still taken over, from the folder it names.
    QFile::remove(formerPath);
    QDir(current()).removeRecursively();
    writeFile(base(QStringLiteral("real/a.png")), "png");
    ASSERT_TRUE(QFile::link(base(QStringLiteral("real")), formerPath));
    Release::applicationSupportURL(m_fileManager);
    EXPECT_FALSE(QFileInfo(current().chopped(1)).isSymLink());
    EXPECT_EQ(readFile(current(QStringLiteral("a.png"))), QByteArray("png"));
}

TEST_F(ApplicationSupportTakeover, IconCachesFallBackToTheFileManagersBaseAndNeverToTheHome)
{
    EXPECT_EQ(Release::cacheDirectory(m_fileManager, QStringLiteral("AppIconCache")), current(QStringLiteral("AppIconCache")));

    // The takeover of a former folder fails: the same place, spelled out.
    writeFile(former(QStringLiteral("frimbo.sqlite")), "db");
    ScriptedFileManager failing(m_base.path());
    failing.failCopyFrom = ScriptedFileManager::always();
    EXPECT_THROW(Release::applicationSupportURL(failing), TallowMarkDatabaseError);
    EXPECT_EQ(Release::cacheDirectory(failing, QStringLiteral("FaviconCache")), current(QStringLiteral("FaviconCache")));

    ScriptedFileManager baseless;
    baseless.withoutApplicationSupport = true;
    EXPECT_EQ(Release::cacheDirectory(baseless, QStringLiteral("FaviconCache")), std::nullopt);
}

TEST_F(ApplicationSupportTakeover, BothFoldersMergeOnlyMissingNames)
{
    writeFile(former(QStringLiteral("Thumbnails/t.png")), "former");
    writeFile(former(QStringLiteral("Attachments/a.png")), "former");
    writeFile(current(QStringLiteral("Attachments/b.png")), "current");

    Release::applicationSupportURL(m_fileManager);

    EXPECT_EQ(readFile(current(QStringLiteral("Thumbnails/t.png"))), QByteArray("former"));
    EXPECT_FALSE(QFileInfo::exists(current(QStringLiteral("Attachments/a.png")))) << "existing names are never merged into";
    EXPECT_EQ(m_log.standardOutput(), QStringList{QStringLiteral("[TallowMarkMigration] Merged 1 pre-rename support item(s) into ")
                                                  + current().chopped(1) + QStringLiteral(".")});
}

TEST_F(ApplicationSupportTakeover, ReResolutionAfterTheRenameCopiesTheFormerFileBackBesideIt)
{
    writeFile(former(QStringLiteral("frimbo.sqlite")), "db");
    Release::applicationSupportURL(m_fileManager);
    writeFile(current(QStringLiteral("tallowmark.sqlite")), "newer");
    m_log.clear();

    Release::applicationSupportURL(m_fileManager);

    EXPECT_EQ(readFile(current(QStringLiteral("tallowmark.sqlite"))), QByteArray("newer"));
    EXPECT_EQ(readFile(current(QStringLiteral("frimbo.sqlite"))), QByteArray("db"));
    EXPECT_EQ(m_log.standardOutput().size(), 1) << "only the merge line; both names present means no move";
}

TEST_F(ApplicationSupportTakeover, IconCacheIsRenamedOnlyWhenTheNewNameIsFree)
{
    writeFile(current(QStringLiteral("IconCache/x.png")), "icon");
    Release::migrateLegacyAppIconCacheIfNeeded(m_fileManager);
    EXPECT_TRUE(QFileInfo::exists(current(QStringLiteral("AppIconCache/x.png"))));

    writeFile(current(QStringLiteral("IconCache/y.png")), "icon");
    Release::migrateLegacyAppIconCacheIfNeeded(m_fileManager);
    EXPECT_TRUE(QFileInfo::exists(current(QStringLiteral("IconCache/y.png"))));
    EXPECT_FALSE(QFileInfo::exists(current(QStringLiteral("AppIconCache/y.png"))));
}

TEST_F(ApplicationSupportTakeover, AFailedCopyIsLoggedAndThrownAsUnavailable)
{
    writeFile(former(QStringLiteral("frimbo.sqlite")), "db");
    ScriptedFileManager failing(m_base.path());
    failing.failCopyFrom = ScriptedFileManager::always();
    try {
        Release::applicationSupportURL(failing);
        FAIL() << "expected an error";
    } catch (const TallowMarkDatabaseError &error) {
        const QString expected = QStringLiteral("Could not copy pre-rename data into ") + current().chopped(1)
            + QStringLiteral(". The source folder was left untouched at ") + former().chopped(1)
            + QStringLiteral(". disk full");
        EXPECT_EQ(error.errorDescription(), QStringLiteral("Local storage unavailable. ") + expected);
        EXPECT_EQ(m_log.standardOutput(), QStringList{QStringLiteral("[TallowMarkMigration] ") + expected});
    }
}

TEST_F(ApplicationSupportTakeover, ConcurrentFirstResolutionsBothSucceed)
{
    for (int i = 0; i < 50; ++i)
        writeFile(former(QStringLiteral("Attachments/%1.png").arg(i)), "png");
    std::atomic<int> failures{0};
    const auto resolve = [&] {
        try {
            Release::applicationSupportURL(m_fileManager);
        } catch (...) {
            ++failures;
        }
    };
    std::thread first(resolve);
    std::thread second(resolve);
    first.join();
    second.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(QDir(current(QStringLiteral("Attachments"))).entryList(QDir::Files).size(), 50);
}

TEST(ApplicationSupportResolution, NoBaseFolderIsUnavailable)
{
    ScriptedFileManager fileManager;
    fileManager.withoutApplicationSupport = true;
    try {
        Release::applicationSupportURL(fileManager);
        FAIL() << "expected an error";
    } catch (const TallowMarkDatabaseError &error) {
        EXPECT_EQ(error.errorDescription(),
                  QStringLiteral("Local storage unavailable. Application Support could not be resolved."));
    }
}

TEST(TallowMarkDatabaseError, DescriptionLeavesOutAnEmptyMessage)
{
    EXPECT_STREQ(TallowMarkDatabaseError::unavailable().what(), "Local storage unavailable.");
    EXPECT_STREQ(TallowMarkDatabaseError::unavailable(QString("")).what(), "Local storage unavailable.");
    EXPECT_STREQ(TallowMarkDatabaseError::unavailable(QStringLiteral(" x")).what(), "Local storage unavailable.  x");
}

TEST(InfoStrings, FallBackPastMissingOrBlankValues)
{
    struct Case {
        const char *name;
        QVariantMap info;
        const char *versionDisplay;
    };
    const Case cases[] = {
        {"nothing", {}, "TallowMark 0.1.0 (1)"},
        {"blank display name uses the bundle name",
         {{QStringLiteral("CFBundleDisplayName"), QStringLiteral("  \n")}, {QStringLiteral("CFBundleName"), QStringLiteral("Tallow")}},
         "Tallow 0.1.0 (1)"},
        {"all present, trimmed",
         {{QStringLiteral("CFBundleDisplayName"), QStringLiteral(" TM ")},
          {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.3")},
          {QStringLiteral("CFBundleVersion"), QStringLiteral("45")}},
         "TM 2.3 (45)"},
        {"a version that is not text", {{QStringLiteral("CFBundleShortVersionString"), QVariant(qint64(3))}}, "TallowMark 0.1.0 (1)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const InfoDictionary info(c.info, QString());
        InfoDictionary::setMainForTesting(&info);
        EXPECT_EQ(Release::resolvedVersionDisplay(), QString::fromUtf8(c.versionDisplay));
        InfoDictionary::setMainForTesting(nullptr);
    }
}
