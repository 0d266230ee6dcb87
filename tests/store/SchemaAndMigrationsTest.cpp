#include "store/DatabaseManager.h"
#include "store/DatabaseMigrator.h"
#include "store/DatabaseSchema.h"
#include "store/Migrations.h"
#include "store/TallowMarkDiagnostics.h"
#include "support/InMemoryUserDefaults.h"
#include "support/ManualClock.h"
#include "support/RecordingSystemLog.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

const char *const oldNotesTable = "CREATE TABLE notes (\n"
                                  "    id TEXT PRIMARY KEY,\n"
                                  "    context_id TEXT NOT NULL,\n"
                                  "    project_id TEXT NULL,\n"
                                  "    type TEXT NOT NULL CHECK (type IN ('note', 'task', 'link')),\n"
                                  "    title TEXT NULL,\n"
                                  "    content TEXT NOT NULL,\n"
                                  "    format TEXT NOT NULL DEFAULT 'plain',\n"
                                  "    url TEXT NULL,\n"
                                  "    domain TEXT NULL,\n"
                                  "    link_title TEXT NULL,\n"
                                  "    favicon_path TEXT NULL,\n"
                                  "    pinned INTEGER NOT NULL DEFAULT 0,\n"
                                  "    completed INTEGER NOT NULL DEFAULT 0,\n"
                                  "    archived_at DATETIME NULL,\n"
                                  "    created_at DATETIME NOT NULL,\n"
                                  "    updated_at DATETIME NOT NULL,\n"
                                  "    FOREIGN KEY (context_id) REFERENCES contexts(id) ON DELETE CASCADE,\n"
                                  "    FOREIGN KEY (project_id) REFERENCES projects(id) ON DELETE SET NULL\n"
                                  ")";

// The descriptive columns of a context row, as stored text.
struct ContextRecordProbe {
    QString title;
    std::optional<QString> subtitle;
    std::optional<QString> iconPath;
    QString createdAt;
    std::optional<QString> lastSeenAt;

    static constexpr std::array<const char *, 5> databaseColumns{"title", "subtitle", "icon_path", "created_at",
                                                                 "last_seen_at"};
    static ContextRecordProbe fromRow(const DatabaseRow &row)
    {
        return {row.text(0), row.optionalText(1), row.optionalText(2), row.text(3), row.optionalText(4)};
    }
};

class MigrationsTest : public testing::Test {
protected:
    MigrationsTest()
    {
        m_defaults.installAsStandard();
        TallowMarkDiagnostics::developerModeEnabledKey.write(m_defaults, true);
        QDir().mkpath(QDir(m_base.path()).filePath(QStringLiteral("TallowMark")));
    }

    QString databasePath() const { return QDir(m_base.path()).filePath(QStringLiteral("TallowMark/tallowmark.sqlite")); }

    // A database written by an earlier build: the given migrations recorded, the given layout, the
    // given rows (foreign keys off, as an old or damaged file may hold anything).
    void writeEarlierDatabase(const QStringList &applied, const std::function<void(DatabaseConnection &)> &fill,
                              bool oldNotes = false)
    {
        DatabaseQueue queue(databasePath());
        queue.writeWithoutTransaction([&](DatabaseConnection &db) {
            db.execute("PRAGMA foreign_keys = OFF");
            db.execute("CREATE TABLE grdb_migrations (identifier TEXT NOT NULL PRIMARY KEY)");
            for (const QString &identifier : applied)
                db.execute("INSERT INTO grdb_migrations (identifier) VALUES (?)", {identifier});
            db.execute(DatabaseSchema::contextsTable());
            db.execute(DatabaseSchema::projectsTable());
            if (oldNotes) {
                db.execute(oldNotesTable);
            } else {
                db.execute(DatabaseSchema::notesTable());
                db.execute(DatabaseSchema::attachmentsTable());
            }
            db.execute(DatabaseSchema::contextProjectLinksTable());
            fill(db);
        });
    }

    static void context(DatabaseConnection &db, const QString &id, const QString &key, const QString &title,
                        const char *created, const std::optional<QString> &lastSeen = std::nullopt)
    {
        db.execute("INSERT INTO contexts (id, type, key, title, subtitle, icon_path, source_app_bundle_id, "
                   "source_app_name, created_at, updated_at, last_seen_at) "
                   "VALUES (?, 'project', ?, ?, 'Old', ?, 'com.example.editor', 'Editor', ?, ?, ?)",
                   {id, key, title, QStringLiteral("/icons/") + id, created, created, lastSeen});
    }
    static void note(DatabaseConnection &db, const QString &id, const QString &contextId, const char *type = "note")
    {
        db.execute("INSERT INTO notes (id, context_id, type, content, created_at, updated_at) "
                   "VALUES (?, ?, ?, ?, '2024-01-01 00:00:00.000', '2024-01-01 00:00:00.000')",
                   {id, contextId, type, QStringLiteral("content of ") + id});
    }
    static void link(DatabaseConnection &db, const QString &id, const QString &contextId, const QString &projectId)
    {
        db.execute("INSERT INTO context_project_links (id, context_id, project_id, created_at) "
                   "VALUES (?, ?, ?, '2024-02-02 00:00:00.000')",
                   {id, contextId, projectId});
    }
    static void project(DatabaseConnection &db, const QString &id)
    {
        db.execute("INSERT INTO projects (id, name, normalized_name, created_at, updated_at) "
                   "VALUES (?, ?, ?, '2024-01-01 00:00:00.000', '2024-01-01 00:00:00.000')",
                   {id, id, id});
    }

    // Every row of every table, as text, for before/after comparisons.
    static QStringList dump(DatabaseQueue &queue)
    {
        return queue.read([](DatabaseConnection &db) {
            QStringList lines;
            db.forEachRow("SELECT type, name, sql FROM sqlite_master ORDER BY name", {}, [&](const DatabaseRow &row) {
                lines.append(row.text(0) + QLatin1Char(' ') + row.text(1) + QLatin1Char(' ')
                             + row.optionalText(2).value_or(QString()));
                return true;
            });
            for (const char *table : {"contexts", "projects", "notes", "attachments", "context_project_links",
                                      "grdb_migrations"}) {
                if (!db.tableExists(QString::fromLatin1(table)))
                    continue;
                db.forEachRow(std::string("SELECT * FROM ") + table + " ORDER BY 1", {}, [&](const DatabaseRow &row) {
                    QStringList values;
                    for (int i = 0; i < row.columnCount(); ++i)
                        values.append(row.isNull(i) ? QStringLiteral("NULL") : row.anyValueAsText(i));
                    lines.append(QString::fromLatin1(table) + QLatin1Char(':') + values.join(QLatin1Char('|')));
                    return true;
                });
            }
            return lines;
        });
    }

    InMemoryUserDefaults m_defaults;
    QTemporaryDir m_base;
    ManualClock m_clock;
    RecordingSystemLog m_log;
};

} // namespace

TEST_F(MigrationsTest, NewDatabaseSchemaSnapshot)
{
    DatabaseManager manager(m_base.path(), m_clock);
    ASSERT_TRUE(manager.queue());
    const QStringList schema = manager.queue()->read([](DatabaseConnection &db) {
        QStringList rows;
        db.forEachRow("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid", {},
                      [&](const DatabaseRow &row) {
                          rows.append(row.text(0) + QLatin1Char(' ') + row.text(1) + QLatin1Char(' ') + row.text(2)
                                      + QStringLiteral(": ") + row.text(3));
                          return true;
                      });
        return rows;
    });
    const QStringList expected{
        QStringLiteral("table grdb_migrations grdb_migrations: CREATE TABLE grdb_migrations (identifier TEXT NOT NULL PRIMARY KEY)"),
        QStringLiteral("table contexts contexts: CREATE TABLE contexts (\n"
                       "    id TEXT PRIMARY KEY,\n"
                       "    type TEXT NOT NULL CHECK (type IN ('app', 'project', 'browser_domain', 'browser_url', 'global')),\n"
                       "    key TEXT NOT NULL UNIQUE,\n"
                       "    title TEXT NOT NULL,\n"
                       "    subtitle TEXT,\n"
                       "    icon_path TEXT,\n"
                       "    source_app_bundle_id TEXT,\n"
                       "    source_app_name TEXT,\n"
                       "    created_at DATETIME NOT NULL,\n"
                       "    updated_at DATETIME NOT NULL,\n"
                       "    last_seen_at DATETIME\n"
                       ")"),
        QStringLiteral("table projects projects: CREATE TABLE projects (\n"
                       "    id TEXT PRIMARY KEY,\n"
                       "    name TEXT NOT NULL,\n"
                       "    normalized_name TEXT NOT NULL UNIQUE,\n"
                       "    color TEXT,\n"
                       "    icon TEXT,\n"
                       "    created_at DATETIME NOT NULL,\n"
                       "    updated_at DATETIME NOT NULL\n"
                       ")"),
        QStringLiteral("table notes notes: ") + QString::fromLatin1(oldNotesTable).replace(
            QStringLiteral("'note', 'task', 'link'"), QStringLiteral("'note', 'task', 'link', 'media'")),
        QStringLiteral("table attachments attachments: CREATE TABLE attachments (\n"
                       "    id TEXT PRIMARY KEY,\n"
                       "    note_id TEXT NOT NULL,\n"
                       "    context_id TEXT NOT NULL,\n"
                       "    file_path TEXT NOT NULL,\n"
                       "    thumbnail_path TEXT NULL,\n"
                       "    mime_type TEXT NOT NULL,\n"
                       "    width INTEGER NULL,\n"
                       "    height INTEGER NULL,\n"
                       "    file_size INTEGER NULL,\n"
                       "    created_at DATETIME NOT NULL,\n"
                       "    updated_at DATETIME NOT NULL,\n"
                       "    FOREIGN KEY (note_id) REFERENCES notes(id) ON DELETE CASCADE,\n"
                       "    FOREIGN KEY (context_id) REFERENCES contexts(id) ON DELETE CASCADE\n"
                       ")"),
        QStringLiteral("table context_project_links context_project_links: CREATE TABLE context_project_links (\n"
                       "    id TEXT PRIMARY KEY,\n"
                       "    context_id TEXT NOT NULL,\n"
                       "    project_id TEXT NOT NULL,\n"
                       "    created_at DATETIME NOT NULL,\n"
                       "    FOREIGN KEY (context_id) REFERENCES contexts(id) ON DELETE CASCADE,\n"
                       "    FOREIGN KEY (project_id) REFERENCES projects(id) ON DELETE CASCADE\n"
                       ")"),
        QStringLiteral("index idx_contexts_key contexts: CREATE INDEX idx_contexts_key ON contexts(key)"),
        QStringLiteral("index idx_notes_context_id notes: CREATE INDEX idx_notes_context_id ON notes(context_id)"),
        QStringLiteral("index idx_notes_created_at notes: CREATE INDEX idx_notes_created_at ON notes(created_at)"),
        QStringLiteral("index idx_notes_updated_at notes: CREATE INDEX idx_notes_updated_at ON notes(updated_at)"),
        QStringLiteral("index idx_notes_pinned notes: CREATE INDEX idx_notes_pinned ON notes(pinned)"),
        QStringLiteral("index idx_notes_archived_at notes: CREATE INDEX idx_notes_archived_at ON notes(archived_at)"),
        QStringLiteral("index idx_notes_type notes: CREATE INDEX idx_notes_type ON notes(type)"),
        QStringLiteral("index idx_notes_domain notes: CREATE INDEX idx_notes_domain ON notes(domain)"),
        QStringLiteral("index idx_attachments_note_id attachments: CREATE INDEX idx_attachments_note_id ON attachments(note_id)"),
        QStringLiteral("index idx_attachments_context_id attachments: CREATE INDEX idx_attachments_context_id ON attachments(context_id)"),
        QStringLiteral("index idx_projects_normalized_name projects: CREATE INDEX idx_projects_normalized_name ON projects(normalized_name)"),
        QStringLiteral("index idx_context_project_links_unique context_project_links: CREATE UNIQUE INDEX "
                       "idx_context_project_links_unique ON context_project_links(context_id, project_id)"),
        QStringLiteral("index idx_notes_context_recent notes: CREATE INDEX idx_notes_context_recent "
                       "ON notes(context_id, type, archived_at, updated_at, created_at)"),
        QStringLiteral("index idx_notes_context_tasks notes: CREATE INDEX idx_notes_context_tasks "
                       "ON notes(context_id, type, archived_at, completed, updated_at DESC, created_at DESC)"),
        QStringLiteral("index idx_notes_context_pinned notes: CREATE INDEX idx_notes_context_pinned "
                       "ON notes(context_id, type, archived_at, pinned, updated_at, created_at)"),
        QStringLiteral("index idx_notes_active_order notes: CREATE INDEX idx_notes_active_order "
                       "ON notes(archived_at, pinned DESC, completed ASC, updated_at DESC, created_at DESC)"),
        QStringLiteral("index idx_notes_active_context_type notes: CREATE INDEX idx_notes_active_context_type "
                       "ON notes(archived_at, context_id, type)"),
        QStringLiteral("index idx_notes_context_active_order notes: CREATE INDEX idx_notes_context_active_order "
                       "ON notes(context_id, archived_at, pinned DESC, completed ASC, updated_at DESC, created_at DESC)"),
        QStringLiteral("index idx_notes_kind_active_order notes: CREATE INDEX idx_notes_kind_active_order "
                       "ON notes(archived_at, type, pinned DESC, completed ASC, updated_at DESC, created_at DESC)"),
        QStringLiteral("table tallowmark_item_search tallowmark_item_search: CREATE VIRTUAL TABLE tallowmark_item_search USI"
                       "NG fts5(text, content='', columnsize=0, detail=none, tokenize='trigram')"),
        QStringLiteral("table tallowmark_item_search_data tallowmark_item_search_data: CREATE TABLE 'tallowmark_item_search_"
                       "data'(id INTEGER PRIMARY KEY, block BLOB)"),
        QStringLiteral("table tallowmark_item_search_idx tallowmark_item_search_idx: CREATE TABLE 'tallowmark_item_search_id"
                       "x'(segid, term, pgno, PRIMARY KEY(segid, term)) WITHOUT ROWID"),
        QStringLiteral("table tallowmark_item_search_config tallowmark_item_search_config: CREATE TABLE 'tallowmark_item_sea"
                       "rch_config'(k PRIMARY KEY, v) WITHOUT ROWID"),
        QStringLiteral("table tallowmark_item_search_changes tallowmark_item_search_changes: CREATE TABLE tallowmark_item_se"
                       "arch_changes (seq INTEGER PRIMARY KEY, item INTEGER NOT NULL, text TEXT)"),
        QStringLiteral("table tallowmark_image_search tallowmark_image_search: CREATE VIRTUAL TABLE tallowmark_image_search "
                       "USING fts5(text, content='', columnsize=0, detail=none, tokenize='trigram')"),
        QStringLiteral("table tallowmark_image_search_data tallowmark_image_search_data: CREATE TABLE 'tallowmark_image_sear"
                       "ch_data'(id INTEGER PRIMARY KEY, block BLOB)"),
        QStringLiteral("table tallowmark_image_search_idx tallowmark_image_search_idx: CREATE TABLE 'tallowmark_image_search"
                       "_idx'(segid, term, pgno, PRIMARY KEY(segid, term)) WITHOUT ROWID"),
        QStringLiteral("table tallowmark_image_search_config tallowmark_image_search_config: CREATE TABLE 'tallowmark_image_"
                       "search_config'(k PRIMARY KEY, v) WITHOUT ROWID"),
        QStringLiteral("table tallowmark_image_search_changes tallowmark_image_search_changes: CREATE TABLE tallowmark_image"
                       "_search_changes (seq INTEGER PRIMARY KEY, item INTEGER NOT NULL, text TEXT)"),
        QStringLiteral("table tallowmark_search_progress tallowmark_search_progress: CREATE TABLE tallowmark_search_progress"
                       " (items_done INTEGER NOT NULL, images_done INTEGER NOT NULL)"),
        QStringLiteral("trigger tallowmark_item_search_insert notes: CREATE TRIGGER tallowmark_item_search_insert AFTER INSE"
                       "RT ON notes WHEN new.rowid <= (SELECT items_done FROM tallowmark_search_progress) BEGIN INSERT INTO "
                       "tallowmark_item_search_changes (item, text) VALUES (new.rowid, NULL); END"),
        QStringLiteral("trigger tallowmark_item_search_delete notes: CREATE TRIGGER tallowmark_item_search_delete AFTER DELE"
                       "TE ON notes WHEN old.rowid <= (SELECT items_done FROM tallowmark_search_progress) BEGIN INSERT INTO "
                       "tallowmark_item_search_changes (item, text) VALUES (old.rowid, replace(coalesce(old.title, '') || ch"
                       "ar(10) || coalesce(old.content, '') || char(10) || coalesce(old.url, '') || char(10) || coalesce(old"
                       ".domain, '') || char(10) || coalesce(old.link_title, ''), 'İ', 'i̇')); END"),
        QStringLiteral("trigger tallowmark_item_search_update notes: CREATE TRIGGER tallowmark_item_search_update AFTER UPDA"
                       "TE OF title, content, url, domain, link_title ON notes WHEN old.rowid <= (SELECT items_done FROM tal"
                       "lowmark_search_progress) BEGIN INSERT INTO tallowmark_item_search_changes (item, text) VALUES (old.r"
                       "owid, replace(coalesce(old.title, '') || char(10) || coalesce(old.content, '') || char(10) || coales"
                       "ce(old.url, '') || char(10) || coalesce(old.domain, '') || char(10) || coalesce(old.link_title, ''),"
                       " 'İ', 'i̇')); END"),
        QStringLiteral("trigger tallowmark_image_search_insert attachments: CREATE TRIGGER tallowmark_image_search_insert AF"
                       "TER INSERT ON attachments WHEN new.rowid <= (SELECT images_done FROM tallowmark_search_progress) BEG"
                       "IN INSERT INTO tallowmark_image_search_changes (item, text) VALUES (new.rowid, NULL); END"),
        QStringLiteral("trigger tallowmark_image_search_delete attachments: CREATE TRIGGER tallowmark_image_search_delete AF"
                       "TER DELETE ON attachments WHEN old.rowid <= (SELECT images_done FROM tallowmark_search_progress) BEG"
                       "IN INSERT INTO tallowmark_image_search_changes (item, text) VALUES (old.rowid, replace(coalesce(old."
                       "file_path, ''), 'İ', 'i̇')); END"),
        QStringLiteral("trigger tallowmark_image_search_update attachments: CREATE TRIGGER tallowmark_image_search_update AF"
                       "TER UPDATE OF file_path ON attachments WHEN old.rowid <= (SELECT images_done FROM tallowmark_search_"
                       "progress) BEGIN INSERT INTO tallowmark_image_search_changes (item, text) VALUES (old.rowid, replace("
                       "coalesce(old.file_path, ''), 'İ', 'i̇')); END"),
    };
    EXPECT_EQ(schema, expected);
}

TEST_F(MigrationsTest, EditorSpecificProjectContextsAreMergedWithTheirItemsLinksAndAttachments)
{
    writeEarlierDatabase({QStringLiteral("createInitialSchema")}, [](DatabaseConnection &db) {
        context(db, QStringLiteral("OLD"), QStringLiteral("project:one:site"), QStringLiteral("Site (old)"),
                "2024-01-01 00:00:00.000");
        context(db, QStringLiteral("NEW"), QStringLiteral("project:two:site"), QStringLiteral("Site (new)"),
                "2024-06-01 00:00:00.000", QStringLiteral("2024-06-02 00:00:00.000"));
        context(db, QStringLiteral("AB"), QStringLiteral("project:editor:a:b"), QStringLiteral("A B"),
                "2024-03-01 00:00:00.000");
        context(db, QStringLiteral("EMPTY"), QStringLiteral("project:editor:"), QStringLiteral("Empty"),
                "2024-03-02 00:00:00.000");
        context(db, QStringLiteral("SHARED"), QStringLiteral("project:kept"), QStringLiteral("Kept title"),
                "2023-01-01 00:00:00.000", QStringLiteral("2023-05-05 00:00:00.000"));
        context(db, QStringLiteral("KEPTSRC"), QStringLiteral("project:ed:kept"), QStringLiteral("Other"),
                "2024-04-01 00:00:00.000", QStringLiteral("2024-04-04 00:00:00.000"));
        project(db, QStringLiteral("P1"));
        project(db, QStringLiteral("P2"));
        note(db, QStringLiteral("N-OLD"), QStringLiteral("OLD"));
        note(db, QStringLiteral("N-NEW"), QStringLiteral("NEW"), "link");
        note(db, QStringLiteral("N-EMPTY"), QStringLiteral("EMPTY"));
        note(db, QStringLiteral("N-KEPT"), QStringLiteral("KEPTSRC"));
        db.execute("INSERT INTO attachments (id, note_id, context_id, file_path, mime_type, created_at, updated_at) "
                   "VALUES ('ATT', 'N-NEW', 'NEW', '/a.png', 'image/png', '2024-06-01 00:00:00.000', "
                   "'2024-06-01 00:00:00.000')");
        link(db, QStringLiteral("L-OLD-P1"), QStringLiteral("OLD"), QStringLiteral("P1"));
        link(db, QStringLiteral("L-NEW-P1"), QStringLiteral("NEW"), QStringLiteral("P1"));
        link(db, QStringLiteral("L-NEW-P2"), QStringLiteral("NEW"), QStringLiteral("P2"));
    });

    DatabaseManager manager(m_base.path(), m_clock);
    ASSERT_TRUE(manager.queue()) << manager.errorMessage().value_or(QString()).toStdString();

    manager.queue()->read([](DatabaseConnection &db) {
        const auto contextOf = [&](const char *noteId) {
            return db.fetchText("SELECT c.key FROM notes n JOIN contexts c ON c.id = n.context_id WHERE n.id = ?",
                                {noteId});
        };
        EXPECT_EQ(contextOf("N-OLD"), QStringLiteral("project:site"));
        EXPECT_EQ(contextOf("N-NEW"), QStringLiteral("project:site"));
        EXPECT_EQ(contextOf("N-KEPT"), QStringLiteral("project:kept"));
        EXPECT_EQ(contextOf("N-EMPTY"), QStringLiteral("project:editor:")) << "an empty name is skipped";
        EXPECT_EQ(db.fetchText("SELECT c.key FROM attachments a JOIN contexts c ON c.id = a.context_id"),
                  QStringLiteral("project:site"))
            << "attachment rows follow their context";

        const auto site = db.fetchOne<ContextRecordProbe>("SELECT title, subtitle, icon_path, created_at, last_seen_at "
                                                          "FROM contexts WHERE key = 'project:site'");
        ASSERT_TRUE(site);
        EXPECT_EQ(site->title, QStringLiteral("Site (old)")) << "the oldest candidate gives the merged context";
        EXPECT_EQ(site->subtitle, QStringLiteral("Project"));
        EXPECT_EQ(site->iconPath, QStringLiteral("/icons/OLD"));
        EXPECT_EQ(site->createdAt, QStringLiteral("2024-01-01 00:00:00.000"));
        EXPECT_EQ(db.fetchInteger("SELECT COUNT(*) FROM context_project_links l JOIN contexts c ON c.id = l.context_id "
                                  "WHERE c.key = 'project:site'"),
                  2)
            << "the shared project is linked once";
        EXPECT_EQ(db.fetchInteger("SELECT COUNT(*) FROM contexts WHERE key = 'project:a:b'"), 1);

        const auto kept = db.fetchOne<ContextRecordProbe>("SELECT title, subtitle, icon_path, created_at, last_seen_at "
                                                          "FROM contexts WHERE key = 'project:kept'");
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->title, QStringLiteral("Kept title"));
        EXPECT_EQ(kept->lastSeenAt, QStringLiteral("2023-05-05 00:00:00.000")) << "its own last-seen time stays";
        EXPECT_EQ(db.fetchInteger("SELECT COUNT(*) FROM contexts WHERE id IN ('OLD', 'NEW', 'AB', 'KEPTSRC')"), 0);
    });
    EXPECT_TRUE(m_log.standardOutput().contains(
        QStringLiteral("[TallowMarkMigration] skipped empty normalized project key=project:editor:")));
    EXPECT_TRUE(m_log.standardOutput().contains(
        QStringLiteral("[TallowMarkMigration] merged legacy project key=project:editor:a:b into shared key=project:a:b")));
}

TEST_F(MigrationsTest, OldNotesTableIsRebuiltWithEveryRowKeptThenAcceptsMedia)
{
    writeEarlierDatabase(
        {QStringLiteral("createInitialSchema"), QStringLiteral("mergeEditorSpecificProjectContexts")},
        [](DatabaseConnection &db) {
            context(db, QStringLiteral("C"), QStringLiteral("app:x"), QStringLiteral("X"), "2024-01-01 00:00:00.000");
            for (const char *id : {"N1", "N2", "N3"})
                note(db, QString::fromLatin1(id), QStringLiteral("C"), "task");
            db.execute("UPDATE notes SET pinned = 1, archived_at = '2024-05-05 00:00:00.000', url = 'https://x' "
                       "WHERE id = 'N2'");
        },
        true);
    QStringList notesBefore;
    {
        DatabaseQueue queue(databasePath());
        notesBefore = dump(queue).filter(QStringLiteral("notes:"));
    }

    DatabaseManager manager(m_base.path(), m_clock);
    ASSERT_TRUE(manager.queue()) << manager.errorMessage().value_or(QString()).toStdString();
    EXPECT_EQ(dump(*manager.queue()).filter(QStringLiteral("notes:")), notesBefore);
    manager.queue()->write([](DatabaseConnection &db) { note(db, QStringLiteral("M"), QStringLiteral("C"), "media"); });
    EXPECT_EQ(manager.queue()->read([](DatabaseConnection &db) {
        return db.fetchInteger("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND tbl_name IN ('notes', 'attachments')");
    }),
              16) << "the nine of the first migration, then the three list, two dashboard, one context order and one "
                     "kind order indexes";
}

TEST_F(MigrationsTest, RunningAgainOnAFinishedDatabaseChangesNothing)
{
    QStringList before;
    {
        DatabaseManager first(m_base.path(), m_clock);
        ASSERT_TRUE(first.queue());
        first.queue()->write([](DatabaseConnection &db) {
            context(db, QStringLiteral("C"), QStringLiteral("project:ed:a:b"), QStringLiteral("AB"),
                    "2024-01-01 00:00:00.000");
        });
        before = dump(*first.queue());
        Migrations::migrate(*first.queue(), m_clock);
        EXPECT_EQ(dump(*first.queue()), before) << "a recorded migration never runs twice";
    }
    DatabaseManager second(m_base.path(), m_clock);
    ASSERT_TRUE(second.queue());
    EXPECT_EQ(dump(*second.queue()), before);
}

TEST_F(MigrationsTest, ADanglingReferenceRollsTheMigrationBackAndLeavesTheStoreUnavailable)
{
    writeEarlierDatabase({QStringLiteral("createInitialSchema")}, [](DatabaseConnection &db) {
        context(db, QStringLiteral("C"), QStringLiteral("project:ed:site"), QStringLiteral("Site"),
                "2024-01-01 00:00:00.000");
        note(db, QStringLiteral("ORPHAN"), QStringLiteral("GONE"));
    });
    QStringList before;
    {
        DatabaseQueue queue(databasePath());
        before = dump(queue);
    }

    DatabaseManager manager(m_base.path(), m_clock);
    EXPECT_FALSE(manager.queue());
    ASSERT_TRUE(manager.errorMessage());
    EXPECT_TRUE(manager.errorMessage()->contains(QStringLiteral("FOREIGN KEY")));

    DatabaseQueue queue(databasePath());
    EXPECT_EQ(dump(queue), before) << "the merge was rolled back, the step not recorded";
}
