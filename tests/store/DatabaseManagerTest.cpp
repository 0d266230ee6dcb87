#include "store/DatabaseManager.h"
#include "store/DatabaseMigrator.h"
#include "store/Migrations.h"
#include "store/TallowMarkDatabaseError.h"
#include "store/TallowMarkDiagnostics.h"
#include "support/InMemoryUserDefaults.h"
#include "support/RecordingSystemLog.h"
#include "support/ScriptedFileManager.h"
#include "support/TemporaryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

class DatabaseManagerTest : public testing::Test {
protected:
    DatabaseManagerTest()
    {
        m_defaults.installAsStandard();
        TallowMarkDiagnostics::developerModeEnabledKey.write(m_defaults, true);
    }

    QString folder() const { return QDir(m_base.path()).filePath(QStringLiteral("TallowMark")); }
    QString databasePath() const { return QDir(folder()).filePath(QStringLiteral("tallowmark.sqlite")); }

    InMemoryUserDefaults m_defaults;
    QTemporaryDir m_base;
    ManualClock m_clock;
    RecordingSystemLog m_log;
};

} // namespace

TEST(TallowMarkDatabaseErrorTest, DescriptionAppendsOnlyANonEmptyMessage)
{
    struct Case {
        std::optional<QString> message;
        const char *description;
    };
    const Case cases[] = {
        {std::nullopt, "Local storage unavailable."},
        {QString(), "Local storage unavailable."},
        {QStringLiteral("Cannot save an empty item."), "Local storage unavailable. Cannot save an empty item."},
        {QStringLiteral(" padded "), "Local storage unavailable.  padded "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_STREQ(TallowMarkDatabaseError::unavailable(c.message).what(), c.description);
    }
}

TEST_F(DatabaseManagerTest, FirstLaunchCreatesFolderAndFileAndAppliesAllMigrations)
{
    DatabaseManager manager(m_base.path(), m_clock);

    ASSERT_TRUE(manager.queue());
    EXPECT_FALSE(manager.errorMessage());
    EXPECT_EQ(manager.databaseURL(), databasePath());
    EXPECT_TRUE(QFileInfo(databasePath()).isFile());
    EXPECT_EQ(DatabaseMigrator::appliedIdentifiers(*manager.queue()), Migrations::identifiers());
    EXPECT_EQ(m_log.standardOutput(),
              (QStringList{QStringLiteral("[TallowMarkDatabase] Database path=") + databasePath(),
                           QStringLiteral("[TallowMarkDatabase] migration started"),
                           QStringLiteral("[TallowMarkDatabase] migration completed")}));
    ASSERT_FALSE(m_log.systemLog().empty());
    EXPECT_EQ(m_log.systemLog().front().category, QStringLiteral("Database"));
    EXPECT_EQ(manager.queue()->read([](DatabaseConnection &db) { return db.fetchInteger("PRAGMA foreign_keys"); }), 1);
}

TEST_F(DatabaseManagerTest, SecondLaunchAppliesNothingAndLogsTheSameLines)
{
    { DatabaseManager first(m_base.path(), m_clock); }
    m_log.clear();

    DatabaseManager second(m_base.path(), m_clock);

    ASSERT_TRUE(second.queue());
    EXPECT_EQ(DatabaseMigrator::appliedIdentifiers(*second.queue()), Migrations::identifiers());
    EXPECT_EQ(m_log.standardOutput().size(), 3);
    EXPECT_EQ(m_log.standardOutput().last(), QStringLiteral("[TallowMarkDatabase] migration completed"));
}

TEST_F(DatabaseManagerTest, AFileThatIsNotADatabaseIsLeftUntouchedAndEveryOperationFails)
{
    QDir().mkpath(folder());
    const QByteArray bytes("these bytes are a shopping list, not a database file at all. milk, eggs, bread.");
    {
        QFile file(databasePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    DatabaseManager manager(m_base.path(), m_clock);

    EXPECT_FALSE(manager.queue());
    ASSERT_TRUE(manager.errorMessage());
    EXPECT_EQ(manager.databaseURL(), databasePath());
    QFile file(databasePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{QStringLiteral("tallowmark.sqlite")})
        << "no journal or other file was made";
    EXPECT_EQ(m_log.standardOutput().last(), QStringLiteral("[TallowMarkDatabase] errors=") + *manager.errorMessage());
    EXPECT_EQ(m_log.systemLog().back().type, SystemLog::Type::Error);

    const QString expected = QStringLiteral("Local storage unavailable. ") + *manager.errorMessage();
    ContextRepository contexts(manager, m_clock);
    MemoryChangeNotifier changes;
    NoteRepository notes(manager, changes, m_clock);
    AttachmentRepository attachments(manager, m_clock);
    ProjectRepository projects(manager, m_clock);
    const std::function<void()> operations[] = {
        [&] { contexts.listContexts(); },
        [&] { contexts.getOrCreateContext(TemporaryStore::resolved(QStringLiteral("app:x"), QStringLiteral("X"))); },
        [&] { contexts.renameContext(QStringLiteral("id"), QStringLiteral("   ")); },
        [&] { notes.createNote(QStringLiteral("c"), QStringLiteral("text"), NoteType::note); },
        [&] { notes.getAllItems(10); },
        [&] { notes.archiveNote(QStringLiteral("n")); },
        [&] { attachments.mediaItems(); },
        [&] { attachments.attachmentsByNoteID({QStringLiteral("n")}); },
        [&] { projects.getOrCreateProject(QStringLiteral("p")); },
    };
    for (const auto &operation : operations) {
        try {
            operation();
            ADD_FAILURE() << "did not throw";
        } catch (const TallowMarkDatabaseError &error) {
            EXPECT_EQ(error.errorDescription(), expected);
        }
    }
}

TEST_F(DatabaseManagerTest, FolderFailuresLeaveTheURLAbsent)
{
    ScriptedFileManager noFolder;
    noFolder.withoutApplicationSupport = true;
    DatabaseManager unresolved(noFolder, m_clock);
    EXPECT_FALSE(unresolved.queue());
    EXPECT_FALSE(unresolved.databaseURL());
    EXPECT_EQ(unresolved.errorMessage(),
              QStringLiteral("Local storage unavailable. Application Support could not be resolved."));

    ScriptedFileManager readOnly(m_base.path());
    readOnly.failCreateDirectory = ScriptedFileManager::always();
    readOnly.failureMessage = "permission denied";
    DatabaseManager uncreated(readOnly, m_clock);
    EXPECT_FALSE(uncreated.queue());
    EXPECT_FALSE(uncreated.databaseURL());
    EXPECT_EQ(uncreated.errorMessage(), QStringLiteral("permission denied"));
}

TEST(DatabaseManagerSharedTest, OneInstanceInTheUsersDataFolder)
{
    DatabaseManager &shared = DatabaseManager::shared();
    EXPECT_EQ(&DatabaseManager::shared(), &shared);
    ASSERT_TRUE(shared.queue()) << shared.errorMessage().value_or(QString()).toStdString();
    const QString dataHome = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
    ASSERT_FALSE(dataHome.isEmpty()) << "the test main keeps the real home out of reach";
    EXPECT_EQ(shared.databaseURL(), QDir(dataHome).filePath(QStringLiteral("TallowMark/tallowmark.sqlite")));
}
