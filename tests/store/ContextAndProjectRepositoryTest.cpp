#include "core/UtcDateTime.h"
#include "store/TallowMarkDatabaseError.h"
#include "store/TallowMarkDiagnostics.h"
#include "support/InMemoryUserDefaults.h"
#include "support/RecordingSystemLog.h"
#include "support/TemporaryStore.h"

#include <SQLiteCpp/Exception.h>
#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

class ContextRepositoryTest : public testing::Test {
protected:
    ContextRepositoryTest()
    {
        m_defaults.installAsStandard();
        TallowMarkDiagnostics::developerModeEnabledKey.write(m_defaults, true);
    }

    InMemoryUserDefaults m_defaults;
    TemporaryStore m_store;
    RecordingSystemLog m_log;
};

// "a" and `pairs` pairs of combining marks (acute and grave below), in one order or the other.
QString marks(int pairs, bool swapped)
{
    QString text = QStringLiteral("a");
    for (int i = 0; i < pairs; ++i)
        text += swapped ? QStringLiteral("\u0316\u0301") : QStringLiteral("\u0301\u0316");
    return text;
}

} // namespace

TEST_F(ContextRepositoryTest, FirstCaptureInsertsWithOneInstantAndTheStoredTypeWord)
{
    ResolvedContext website = TemporaryStore::resolved(QStringLiteral("domain:example.com"), QStringLiteral("Example"),
                                                       AppContextType::browserDomain);
    website.displaySubtitle = QStringLiteral("example.com");
    website.iconPath = QStringLiteral("/cache/example.com.png");

    const ContextRecord record = m_store.contexts->getOrCreateContext(website);

    EXPECT_EQ(record.id.size(), 36);
    EXPECT_EQ(record.id, record.id.toUpper());
    EXPECT_EQ(record.type, QStringLiteral("browser_domain"));
    EXPECT_EQ(record.subtitle, QStringLiteral("example.com"));
    EXPECT_EQ(record.iconPath, QStringLiteral("/cache/example.com.png"));
    EXPECT_EQ(record.sourceAppBundleId, QStringLiteral("com.example.app"));
    EXPECT_EQ(record.sourceAppName, QStringLiteral("Example"));
    EXPECT_EQ(record.createdAt, m_store.clock.now());
    EXPECT_EQ(record.updatedAt, record.createdAt);
    EXPECT_EQ(record.lastSeenAt, record.createdAt);
    EXPECT_EQ(m_store.contexts->listContexts(), std::vector<ContextRecord>{record});
    EXPECT_EQ(m_log.standardOutput().last(), QStringLiteral("[TallowMarkContextRepository] context created key=")
                                                 + record.key + QStringLiteral(" id=") + record.id);

    const struct {
        AppContextType type;
        const char *word;
    } words[] = {{AppContextType::app, "app"},
                 {AppContextType::project, "project"},
                 {AppContextType::browserDomain, "browser_domain"},
                 {AppContextType::browserURL, "browser_url"},
                 {AppContextType::global, "global"}};
    for (const auto &w : words) {
        EXPECT_EQ(ContextRepository::storedTypeWord(w.type), QString::fromLatin1(w.word));
        ContextRecord stored = record;
        stored.type = QString::fromLatin1(w.word);
        EXPECT_EQ(stored.contextType(), w.type) << w.word;
    }
    ContextRecord caseName = record;
    caseName.type = QStringLiteral("browserDomain");
    EXPECT_EQ(caseName.contextType(), std::nullopt) << "the case name is not the stored word";
}

TEST_F(ContextRepositoryTest, LaterCapturesRefreshTheRowButKeepAChosenTitleAndAKnownIcon)
{
    ResolvedContext capture = TemporaryStore::resolved(QStringLiteral("app:com.example.app"), QStringLiteral("Example"));
    capture.iconPath = QStringLiteral("/icon.png");
    const ContextRecord first = m_store.contexts->getOrCreateContext(capture);
    m_store.contexts->renameContext(first.id, QStringLiteral("  My own name\n"));

    m_store.clock.advance(5000);
    capture.displayTitle = QStringLiteral("Example 2");
    capture.displaySubtitle = QStringLiteral("Something else");
    capture.iconPath = std::nullopt;
    capture.activeApp.bundleIdentifier = std::nullopt;
    capture.activeApp.appName = QStringLiteral("Example Helper");
    const ContextRecord second = m_store.contexts->getOrCreateContext(capture);

    EXPECT_EQ(second.id, first.id);
    EXPECT_EQ(second.createdAt, first.createdAt);
    EXPECT_EQ(second.title, QStringLiteral("My own name"));
    EXPECT_EQ(second.subtitle, QStringLiteral("Something else"));
    EXPECT_EQ(second.iconPath, QStringLiteral("/icon.png")) << "an absent icon path keeps the stored one";
    EXPECT_EQ(second.sourceAppBundleId, std::nullopt);
    EXPECT_EQ(second.sourceAppName, QStringLiteral("Example Helper"));
    EXPECT_EQ(second.updatedAt, m_store.clock.now());
    EXPECT_EQ(second.lastSeenAt, m_store.clock.now());
    EXPECT_EQ(m_store.contexts->listContexts().front(), second) << "the returned record is what is stored";
}

TEST_F(ContextRepositoryTest, StoredTitlesThatMayBeReplaced)
{
    struct Case {
        const char *name;
        QString storedTitle; // set by a rename-like direct write
        std::optional<QString> storedAppName;
        bool replaced;
    };
    const Case cases[] = {
        {"blank", QStringLiteral(" \n "), QStringLiteral("Example"), true},
        {"equal to the key", QStringLiteral("app:key"), QStringLiteral("Example"), true},
        {"equal to the app name", QStringLiteral("Example"), QStringLiteral("Example"), true},
        {"app name in another normal form", QStringLiteral("Cafe\u0301"), QStringLiteral("Caf\u00e9"), true},
        {"app name differing in case", QStringLiteral("example"), QStringLiteral("Example"), false},
        {"no app name", QStringLiteral("Chosen"), std::nullopt, false},
        {"chosen", QStringLiteral("Chosen"), QStringLiteral("Example"), false},
        // The two orders of the marks are one text once normalised.
        {"app name in another normal form, as long as a title may be", marks(149, false), marks(149, true), true},
        {"a longer title and app name, equal", marks(32'000, false), marks(32'000, false), true},
        {"a longer title and app name in another normal form, compared as they stand", marks(32'000, false),
         marks(32'000, true), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ContextRecord stored = m_store.contexts->getOrCreateContext(
            TemporaryStore::resolved(QStringLiteral("app:key"), QStringLiteral("First")));
        m_store.manager->queue()->write([&](DatabaseConnection &db) {
            db.execute("UPDATE contexts SET title = ?, source_app_name = ? WHERE id = ?",
                       {c.storedTitle, c.storedAppName, stored.id});
        });
        const ContextRecord after = m_store.contexts->getOrCreateContext(
            TemporaryStore::resolved(QStringLiteral("app:key"), QStringLiteral("Captured")));
        EXPECT_EQ(after.title, c.replaced ? QStringLiteral("Captured") : c.storedTitle);
    }
}

TEST_F(ContextRepositoryTest, SmallUpdatesAndTheListOrder)
{
    const ContextRecord a = m_store.makeContext(QStringLiteral("app:a"));
    m_store.clock.advance(1000);
    const ContextRecord b = m_store.makeContext(QStringLiteral("app:b"));
    m_store.clock.advance(1000);
    const ContextRecord c = m_store.makeContext(QStringLiteral("app:c"));
    // A row without a last-seen time sorts by its update time.
    m_store.manager->queue()->write([&](DatabaseConnection &db) {
        db.execute("UPDATE contexts SET last_seen_at = NULL, updated_at = ? WHERE id = ?",
                   {m_store.clock.now().addMSecs(500), b.id});
    });
    m_store.clock.advance(1000);
    m_store.contexts->updateLastSeen(a.id);

    std::vector<QString> order;
    for (const ContextRecord &record : m_store.contexts->listContexts())
        order.push_back(record.key);
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("app:a"), QStringLiteral("app:b"), QStringLiteral("app:c")}));

    m_store.contexts->updateIconPath(c.id, QStringLiteral("/x.png"));
    m_store.contexts->renameContext(c.id, QStringLiteral(" \t\n "));
    const ContextRecord stored = m_store.contexts->listContexts().back();
    EXPECT_EQ(stored.iconPath, QStringLiteral("/x.png"));
    EXPECT_EQ(stored.title, c.title) << "a blank title changes nothing";
    EXPECT_EQ(stored.updatedAt, m_store.clock.now());

    EXPECT_NO_THROW(m_store.contexts->updateIconPath(QStringLiteral("missing"), QStringLiteral("/y.png")));
    EXPECT_NO_THROW(m_store.contexts->updateLastSeen(QStringLiteral("missing")));
}

TEST_F(ContextRepositoryTest, AnAppKnownBeforeByItsProgramTakesItsStoredRowAlong)
{
    // Stored when the app went by its program's name; now it goes by its desktop id.
    ResolvedContext before = TemporaryStore::resolved(QStringLiteral("app:gnome-text-editor"), QStringLiteral("gnome-text-editor"),
                                                      AppContextType::app, QStringLiteral("gnome-text-editor"),
                                                      QStringLiteral("gnome-text-editor"));
    const ContextRecord old = m_store.contexts->getOrCreateContext(before);
    const NoteRecord note = m_store.notes->createNote(old.id, QStringLiteral("kept"), NoteType::note);
    m_store.clock.advance(1000);

    ResolvedContext now = TemporaryStore::resolved(QStringLiteral("app:org.gnome.TextEditor"), QStringLiteral("Text Editor"),
                                                   AppContextType::app, QStringLiteral("org.gnome.TextEditor"),
                                                   QStringLiteral("Text Editor"));
    now.activeApp.formerBundleIdentifier = QStringLiteral("gnome-text-editor");
    // What the card shows before anything is written is already the former row.
    EXPECT_EQ(m_store.contexts->expectedContext(now, QStringLiteral("NEW")).id, old.id);
    const ContextRecord taken = m_store.contexts->recordOpening(now, QStringLiteral("NEW"), nullptr);
    EXPECT_EQ(taken.id, old.id);
    EXPECT_EQ(taken.key, QStringLiteral("app:org.gnome.TextEditor"));
    EXPECT_EQ(taken.title, QStringLiteral("Text Editor")) << "the former title was the app's name";
    EXPECT_EQ(m_store.contexts->listContexts().size(), 1u);
    const std::vector<NoteRecord> notes = m_store.notes->getRecentNotesOnly(taken.id, 10);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes.front().id, note.id);
    EXPECT_FALSE(m_store.contexts->storedContext(QStringLiteral("app:gnome-text-editor")).has_value());

    // Once the new key has a row of its own, a former one is left as it is: rows are never merged here.
    const ContextRecord other = m_store.makeContext(QStringLiteral("app:gnome-text-editor"));
    EXPECT_EQ(m_store.contexts->getOrCreateContext(now).id, old.id);
    EXPECT_EQ(m_store.contexts->storedContext(QStringLiteral("app:gnome-text-editor"))->id, other.id);

    // Only an app's own key is taken over: a project or website context of the app is never.
    ResolvedContext website = now;
    website.contextType = AppContextType::browserDomain;
    website.contextKey = QStringLiteral("domain:example.com");
    const ContextRecord domain = m_store.contexts->getOrCreateContext(website);
    EXPECT_NE(domain.id, other.id);
    EXPECT_EQ(m_store.contexts->storedContext(QStringLiteral("app:gnome-text-editor"))->id, other.id);
}

TEST(ProjectRepositoryTest, NormalizedNames)
{
    const struct {
        QString given;
        const char *normalized;
    } cases[] = {
        {QStringLiteral("My App"), "my-app"},
        {QStringLiteral("my app"), "my-app"},
        {QStringLiteral("MY-APP"), "my-app"},
        {QStringLiteral("  Hello, World!  "), "hello-world"},
        {QStringLiteral("a - b"), "a---b"},
        {QStringLiteral("my.notes_app"), "my.notes_app"},
        {QStringLiteral("...x..."), "x"},
        {QStringLiteral("Caf\u00e9"), "caf"},
        {QStringLiteral("\u65e5\u672c\u8a9e"), "unknown-project"},
        {QString(), "unknown-project"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        EXPECT_EQ(ProjectRepository::normalizedProjectName(c.given), QString::fromLatin1(c.normalized));
    }
}

TEST(ProjectRepositoryTest, OneProjectPerNormalizedNameAndOneLinkPerPair)
{
    TemporaryStore store;
    const ProjectRecord first = store.projects->getOrCreateProject(QStringLiteral("My App"));
    store.clock.advance(10);
    store.projects->getOrCreateProject(QStringLiteral("my app"));
    store.clock.advance(10);
    const ProjectRecord last = store.projects->getOrCreateProject(QStringLiteral("MY-APP"));
    EXPECT_EQ(last.id, first.id);
    EXPECT_EQ(last.createdAt, first.createdAt);
    EXPECT_EQ(last.updatedAt, store.clock.now());
    EXPECT_EQ(last.name, QStringLiteral("MY-APP"));
    EXPECT_EQ(last.color, std::nullopt);

    const ContextRecord context = store.makeContext(QStringLiteral("project:my-app"));
    store.projects->linkContextToProject(context.id, first.id);
    store.clock.advance(10);
    store.projects->linkContextToProject(context.id, first.id);
    const auto links = store.manager->queue()->read([](DatabaseConnection &db) {
        return db.fetchInteger("SELECT COUNT(*) FROM context_project_links");
    });
    EXPECT_EQ(links, 1);
    EXPECT_THROW(store.projects->linkContextToProject(context.id, QStringLiteral("missing")), SQLite::Exception);
}

namespace {

// A clock a millisecond further on at each reading.
class TickingClock final : public Clock {
public:
    QDateTime now() const override { return m_start.addMSecs(++m_readings); }
    std::chrono::steady_clock::time_point monotonicNow() const override { return {}; }

private:
    QDateTime m_start = utcDateTime(QDate(2026, 3, 1), QTime(9, 0));
    mutable qint64 m_readings = 0;
};

} // namespace

// An opening stores a new row created when the opening began and seen when it was written, and
// refreshes a known one the same way; what it returns is the row as stored.
TEST_F(ContextRepositoryTest, AnOpeningStoresTheRowCreatedAtItsStartAndSeenAtItsWrite)
{
    const TickingClock clock;
    ContextRepository contexts(*m_store.manager, clock);
    ProjectRepository projects(*m_store.manager, clock);
    const auto stored = [&](const QString &id) {
        return m_store.manager->requireQueue()->read([&](DatabaseConnection &db) {
            return *db.fetchOne<ContextRecord>("SELECT * FROM contexts WHERE id = ?", {id});
        });
    };
    const QDateTime start = clock.now();
    const ResolvedContext project =
        TemporaryStore::resolved(QStringLiteral("project:mark"), QStringLiteral("Mark"), AppContextType::project);

    const ContextRecord created = contexts.recordOpening(project, QStringLiteral("NEW"), &projects);
    EXPECT_EQ(created.id, QStringLiteral("NEW"));
    EXPECT_EQ(created, stored(created.id));
    EXPECT_EQ(created.createdAt, start.addMSecs(1)) << "read as the opening began";
    ASSERT_TRUE(created.lastSeenAt);
    EXPECT_GT(*created.lastSeenAt, created.createdAt) << "read as it was written";
    EXPECT_EQ(created.updatedAt, *created.lastSeenAt);

    const ContextRecord again = contexts.recordOpening(project, QStringLiteral("OTHER"), &projects);
    EXPECT_EQ(again.id, created.id);
    EXPECT_EQ(again, stored(created.id));
    EXPECT_EQ(again.createdAt, created.createdAt);
    EXPECT_GT(*again.lastSeenAt, *created.lastSeenAt);
    EXPECT_EQ(again.updatedAt, *again.lastSeenAt);
    EXPECT_EQ(m_store.count("contexts"), 1);
    EXPECT_EQ(m_store.count("projects"), 1);
    EXPECT_EQ(m_store.count("context_project_links"), 1);
}
