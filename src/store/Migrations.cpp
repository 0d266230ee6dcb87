#include "store/Migrations.h"

#include "platform/Logger.h"
#include "store/DatabaseMigrator.h"
#include "store/DatabaseSchema.h"
#include "store/NoteSearchIndex.h"
#include "store/RowId.h"
#include "store/TallowMarkDiagnostics.h"

#include <QDateTime>

#include <array>

namespace tallowmark::Migrations {

namespace {

const Logger &migrationLogger()
{
    static const Logger logger(QStringLiteral("Migration"));
    return logger;
}

void log(const QString &message, TallowMarkDiagnosticsLevel level = TallowMarkDiagnosticsLevel::verbose)
{
    TallowMarkDiagnostics::log(message, QStringLiteral("[TallowMarkMigration]"), migrationLogger(), level);
}

// A project context of the editor-specific key form "project:<editor>:<name>".
struct LegacyProjectContext {
    QString id;
    QString key;
    QString title;
    std::optional<QString> subtitle;
    std::optional<QString> iconPath;
    std::optional<QString> sourceAppBundleId;
    std::optional<QString> sourceAppName;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> lastSeenAt;

    static constexpr const char *databaseTableName = "contexts";
    static constexpr std::array<const char *, 10> databaseColumns{
        "id", "key", "title", "subtitle", "icon_path", "source_app_bundle_id", "source_app_name",
        "created_at", "updated_at", "last_seen_at"};

    static LegacyProjectContext fromRow(const DatabaseRow &row)
    {
        return {row.text(0),         row.text(1),         row.text(2), row.optionalText(3),
                row.optionalText(4), row.optionalText(5), row.optionalText(6), row.date(7),
                row.date(8),         row.optionalDate(9)};
    }
};

struct ContextProjectLink {
    QString projectId;
    QDateTime createdAt;

    static constexpr std::array<const char *, 2> databaseColumns{"project_id", "created_at"};
    static ContextProjectLink fromRow(const DatabaseRow &row) { return {row.text(0), row.date(1)}; }
};

void createInitialSchemaMigration(DatabaseConnection &db)
{
    db.execute(DatabaseSchema::contextsTable());
    db.execute(DatabaseSchema::projectsTable());
    db.execute(DatabaseSchema::notesTable());
    db.execute(DatabaseSchema::attachmentsTable());
    db.execute(DatabaseSchema::contextProjectLinksTable());
    for (const std::string &index : DatabaseSchema::indexes())
        db.execute(index);
}

void mergeEditorSpecificProjectContextsMigration(DatabaseConnection &db, const Clock &clock)
{
    const QDateTime now = clock.now();
    const auto candidates = db.fetchAll<LegacyProjectContext>(
        "SELECT id, key, title, subtitle, icon_path, source_app_bundle_id, source_app_name, created_at, "
        "updated_at, last_seen_at FROM contexts WHERE type = 'project' AND key LIKE 'project:%:%' "
        "ORDER BY created_at ASC");
    // Older databases may lack the attachments table until the next migration.
    const bool hasAttachments = db.tableExists(QStringLiteral("attachments"));

    for (const LegacyProjectContext &candidate : candidates) {
        const QStringList pieces = candidate.key.split(QLatin1Char(':'), Qt::KeepEmptyParts);
        const QString name = pieces.mid(2).join(QLatin1Char(':'));
        if (name.isEmpty()) {
            log(QStringLiteral("skipped empty normalized project key=") + TallowMarkDiagnostics::outside(candidate.key), TallowMarkDiagnosticsLevel::warning);
            continue;
        }
        const QString sharedKey = QStringLiteral("project:") + name;
        const QDateTime lastSeen = candidate.lastSeenAt.value_or(now);

        QString targetId;
        if (const auto existing = db.fetchText("SELECT id FROM contexts WHERE key = ?", {sharedKey})) {
            targetId = *existing;
            db.execute("UPDATE contexts SET updated_at = ?, last_seen_at = COALESCE(last_seen_at, ?) WHERE id = ?",
                       {now, lastSeen, targetId});
        } else {
            targetId = newRowId();
            db.execute("INSERT INTO contexts (id, type, key, title, subtitle, icon_path, source_app_bundle_id, "
                       "source_app_name, created_at, updated_at, last_seen_at) "
                       "VALUES (?, 'project', ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       {targetId, sharedKey, candidate.title, QStringLiteral("Project"), candidate.iconPath,
                        candidate.sourceAppBundleId, candidate.sourceAppName, candidate.createdAt, now, lastSeen});
        }

        db.execute("UPDATE notes SET context_id = ? WHERE context_id = ?", {targetId, candidate.id});
        // Attachment rows name their context too; left behind they would fail the foreign-key
        // check of this migration on every launch.
        if (hasAttachments)
            db.execute("UPDATE attachments SET context_id = ? WHERE context_id = ?", {targetId, candidate.id});

        const auto links = db.fetchAll<ContextProjectLink>(
            "SELECT project_id, created_at FROM context_project_links WHERE context_id = ?", {candidate.id});
        for (const ContextProjectLink &link : links) {
            if (db.fetchText("SELECT id FROM context_project_links WHERE context_id = ? AND project_id = ?",
                             {targetId, link.projectId}))
                continue;
            db.execute("INSERT INTO context_project_links (id, context_id, project_id, created_at) VALUES (?, ?, ?, ?)",
                       {newRowId(), targetId, link.projectId, link.createdAt});
        }
        db.execute("DELETE FROM context_project_links WHERE context_id = ?", {candidate.id});
        db.execute("DELETE FROM contexts WHERE id = ?", {candidate.id});

        log(QStringLiteral("merged legacy project key=") + candidate.key + QStringLiteral(" into shared key=")
            + sharedKey);
    }
}

void addMediaAttachmentsSupportMigration(DatabaseConnection &db)
{
    const QString notesStatement =
        db.fetchText("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'notes'").value_or(QString());
    if (!notesStatement.contains(QStringLiteral("'media'"))) {
        db.execute(DatabaseSchema::notesTable("notes_media_migration", false));
        db.execute("INSERT INTO notes_media_migration (id, context_id, project_id, type, title, content, format, url, "
                   "domain, link_title, favicon_path, pinned, completed, archived_at, created_at, updated_at) "
                   "SELECT id, context_id, project_id, type, title, content, format, url, domain, link_title, "
                   "favicon_path, pinned, completed, archived_at, created_at, updated_at FROM notes");
        db.execute("DROP TABLE notes");
        db.execute("ALTER TABLE notes_media_migration RENAME TO notes");
        for (const std::string &index : DatabaseSchema::notesIndexes())
            db.execute(index);
    }
    db.execute(DatabaseSchema::attachmentsTable());
    for (const std::string &index : DatabaseSchema::attachmentsIndexes())
        db.execute(index);
}

// Each serves the newest rows of one kind in one context, in the order its list is sorted: notes
// and media by last change, tasks open before completed, links pinned first.
void listIndexesMigration(DatabaseConnection &db)
{
    db.execute("CREATE INDEX IF NOT EXISTS idx_notes_context_recent "
               "ON notes(context_id, type, archived_at, updated_at, created_at)");
    db.execute("CREATE INDEX IF NOT EXISTS idx_notes_context_tasks "
               "ON notes(context_id, type, archived_at, completed, updated_at DESC, created_at DESC)");
    db.execute("CREATE INDEX IF NOT EXISTS idx_notes_context_pinned "
               "ON notes(context_id, type, archived_at, pinned, updated_at, created_at)");
}

void dashboardIndexesMigration(DatabaseConnection &db)
{
    // Active items in the order of every item list: pinned first, open before completed, newest first.
    db.execute("CREATE INDEX IF NOT EXISTS idx_notes_active_order "
               "ON notes(archived_at, pinned DESC, completed ASC, updated_at DESC, created_at DESC)");
    // Covers the per-context count of active items without reading the rows.
    db.execute("CREATE INDEX IF NOT EXISTS idx_notes_active_context_type ON notes(archived_at, context_id, type)");
}

void contextOrderIndexMigration(DatabaseConnection &db)
{
    // One context's active items, pinned first, open before completed, newest first: the full list
    // and the search of the expanded view read their first rows from it and sort nothing.
    db.execute("CREATE INDEX IF NOT EXISTS idx_notes_context_active_order "
               "ON notes(context_id, archived_at, pinned DESC, completed ASC, updated_at DESC, created_at DESC)");
}

void kindOrderIndexMigration(DatabaseConnection &db)
{
    // One kind's active items, pinned first, open before completed, newest first: a kind's page reads
    // its first rows from it, where the order of all items walks every row of the other kinds.
    db.execute("CREATE INDEX IF NOT EXISTS idx_notes_kind_active_order "
               "ON notes(archived_at, type, pinned DESC, completed ASC, updated_at DESC, created_at DESC)");
}

} // namespace

QStringList identifiers()
{
    return {QString::fromLatin1(createInitialSchema), QString::fromLatin1(mergeEditorSpecificProjectContexts),
            QString::fromLatin1(addMediaAttachmentsSupport), QString::fromLatin1(listIndexes),
            QString::fromLatin1(dashboardIndexes), QString::fromLatin1(contextOrderIndex),
            QString::fromLatin1(kindOrderIndex), QString::fromLatin1(searchIndex)};
}

void migrate(DatabaseQueue &queue, const Clock &clock)
{
    DatabaseMigrator migrator;
    migrator.registerMigration(QString::fromLatin1(createInitialSchema), createInitialSchemaMigration);
    migrator.registerMigration(QString::fromLatin1(mergeEditorSpecificProjectContexts),
                               [&clock](DatabaseConnection &db) { mergeEditorSpecificProjectContextsMigration(db, clock); });
    migrator.registerMigration(QString::fromLatin1(addMediaAttachmentsSupport), addMediaAttachmentsSupportMigration);
    migrator.registerMigration(QString::fromLatin1(listIndexes), listIndexesMigration);
    migrator.registerMigration(QString::fromLatin1(dashboardIndexes), dashboardIndexesMigration);
    migrator.registerMigration(QString::fromLatin1(contextOrderIndex), contextOrderIndexMigration);
    migrator.registerMigration(QString::fromLatin1(kindOrderIndex), kindOrderIndexMigration);
    migrator.registerMigration(QString::fromLatin1(searchIndex), NoteSearchIndex::create);
    migrator.migrate(queue);
}

} // namespace tallowmark::Migrations
