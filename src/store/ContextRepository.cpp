#include "store/ContextRepository.h"

#include "core/OutsideText.h"
#include "store/RowId.h"
#include "store/TallowMarkDiagnostics.h"

#include <algorithm>
#include <string>

namespace tallowmark {

namespace {

bool unicodeEqual(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    // Normalising takes time that grows with the square of a run of combining marks. Titles are cut
    // to the title length when captured or imported; a longer text (stored by an older build) is
    // compared as it stands.
    if (a.size() > OutsideText::maximumTitleLength || b.size() > OutsideText::maximumTitleLength)
        return false;
    return a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

} // namespace

ContextRepository::ContextRepository(DatabaseManager &databaseManager, const Clock &clock)
    : m_databaseManager(databaseManager)
    , m_clock(clock)
    , m_logger(QStringLiteral("ContextRepository"))
{
}

QString ContextRepository::storedTypeWord(AppContextType type)
{
    return storedContextTypeText.word(type);
}

ContextRecord ContextRepository::getOrCreateContext(const ResolvedContext &context)
{
    // The card's opening and its saves start here: a store that could not be opened (locked, disk
    // full) is tried again, instead of staying unavailable until a restart.
    const auto queue = m_databaseManager.requireQueueOpeningAgain();
    const QDateTime now = m_clock.now();
    // A context's own row: no item moves, so the per-context counts of items stay as they were.
    const StoredContext stored = queue->write([&](DatabaseConnection &writing) {
        return queue->countInPlace(writing,
                                   [&](DatabaseConnection &db) { return getOrCreateContext(db, context, now, newRowId()); });
    });
    logStored(stored);
    return stored.record;
}

ContextRecord ContextRepository::expectedContext(const ResolvedContext &context, const QString &newId)
{
    return expectedContext(context, newId, {});
}

ContextRecord ContextRepository::expectedContext(const ResolvedContext &context, const QString &newId,
                                                 const std::function<void(SharedRead &, const ContextRecord &)> &alsoRead)
{
    const auto queue = m_databaseManager.requireQueueOpeningAgain();
    const QDateTime now = m_clock.now();
    return queue->read([&](DatabaseConnection &db) {
        const ContextRecord row = refreshed(storedRow(db, context), context, now, newId);
        if (alsoRead) {
            SharedRead read{*queue, db};
            alsoRead(read, row);
        }
        return row;
    });
}

std::optional<ContextRecord> ContextRepository::storedRow(DatabaseConnection &db, const ResolvedContext &context,
                                                         bool *carriedOver)
{
    if (carriedOver)
        *carriedOver = false;
    if (auto stored = db.fetchOne<ContextRecord>("SELECT * FROM contexts WHERE key = ?", {context.contextKey}))
        return stored;
    // Only the app's own key is carried over, and only into a key no row has yet: two stored rows
    // are never merged here.
    const ActiveAppContext &app = context.activeApp;
    if (context.contextType != AppContextType::app || !app.formerBundleIdentifier || app.formerBundleIdentifier->isEmpty()
        || !app.bundleIdentifier || context.contextKey != QStringLiteral("app:") + *app.bundleIdentifier
        || *app.formerBundleIdentifier == *app.bundleIdentifier)
        return std::nullopt;
    auto former = db.fetchOne<ContextRecord>("SELECT * FROM contexts WHERE key = ? AND type = 'app'",
                                             {QStringLiteral("app:") + *app.formerBundleIdentifier});
    if (former) {
        former->key = context.contextKey;
        if (carriedOver)
            *carriedOver = true;
    }
    return former;
}

ContextRecord ContextRepository::recordOpening(const ResolvedContext &context, const QString &newId,
                                               ProjectRepository *projects)
{
    const auto queue = m_databaseManager.requireQueue();
    const QDateTime now = m_clock.now();
    std::optional<ProjectRepository::StoredProject> project;
    const StoredContext stored = queue->write([&](DatabaseConnection &writing) {
        // The context's and the project's own rows only: the card's lists read before still hold.
        queue->leavesItems(writing);
        return queue->countInPlace(writing, [&](DatabaseConnection &db) {
            // getOrCreateContext and updateLastSeen in one statement: the row as both would leave it.
            bool carriedOver = false;
            const std::optional<ContextRecord> storedBefore = storedRow(db, context, &carriedOver);
            StoredContext result{refreshed(storedBefore, context, now, newId), !storedBefore};
            const QDateTime seen = m_clock.now();
            result.record.lastSeenAt = seen;
            result.record.updatedAt = seen;
            if (!storedBefore) {
                db.insert(result.record);
            } else {
                // Mostly only the times move: the rest of the row, and its key's index, are left alone.
                ContextRecord timesMoved = *storedBefore;
                timesMoved.lastSeenAt = seen;
                timesMoved.updatedAt = seen;
                if (!carriedOver && timesMoved == result.record)
                    updateLastSeen(db, result.record.id, seen);
                else
                    db.update(result.record);
            }
            if (projects) {
                project = projects->getOrCreateProject(db, context.displayTitle);
                projects->linkContextToProject(db, result.record.id, project->record.id);
            }
            return result;
        });
    });
    logStored(stored);
    if (project)
        projects->logStored(*project);
    return stored.record;
}

ContextRepository::StoredContext ContextRepository::getOrCreateContext(DatabaseConnection &db,
                                                                       const ResolvedContext &context,
                                                                       const QDateTime &now, const QString &newId)
{
    const auto stored = storedRow(db, context);
    const ContextRecord record = refreshed(stored, context, now, newId);
    if (stored)
        db.update(record);
    else
        db.insert(record);
    return {record, !stored};
}

ContextRecord ContextRepository::refreshed(const std::optional<ContextRecord> &stored, const ResolvedContext &context,
                                           const QDateTime &now, const QString &newId)
{
    if (!stored) {
        return {newId,
                storedTypeWord(context.contextType),
                context.contextKey,
                context.displayTitle,
                context.displaySubtitle,
                context.iconPath,
                context.activeApp.bundleIdentifier,
                context.activeApp.appName,
                now,
                now,
                now};
    }
    // A title the user chose stays, unless it is blank, the key itself or the app's name.
    const bool titleReplaceable = stored->title.trimmed().isEmpty() || unicodeEqual(stored->title, stored->key)
        || (stored->sourceAppName && unicodeEqual(*stored->sourceAppName, stored->title));
    ContextRecord changed = *stored;
    changed.type = storedTypeWord(context.contextType);
    if (titleReplaceable)
        changed.title = context.displayTitle;
    changed.subtitle = context.displaySubtitle;
    if (context.iconPath)
        changed.iconPath = context.iconPath;
    changed.sourceAppBundleId = context.activeApp.bundleIdentifier;
    changed.sourceAppName = context.activeApp.appName;
    changed.updatedAt = now;
    changed.lastSeenAt = now;
    return changed;
}

void ContextRepository::logStored(const StoredContext &context) const
{
    TallowMarkDiagnostics::log(QString::fromLatin1(context.created ? "context created key=" : "context updated key=")
                                   + context.record.key + QStringLiteral(" id=") + context.record.id,
                               QStringLiteral("[TallowMarkContextRepository]"), m_logger);
}

std::optional<ContextRecord> ContextRepository::storedContext(const QString &contextKey)
{
    const auto queue = m_databaseManager.requireQueue();
    return queue->read(
        [&](DatabaseConnection &db) { return db.fetchOne<ContextRecord>("SELECT * FROM contexts WHERE key = ?", {contextKey}); });
}

void ContextRepository::updateIconPath(const QString &contextId, const QString &iconPath)
{
    const auto queue = m_databaseManager.requireQueue();
    const QDateTime now = m_clock.now();
    queue->write([&](DatabaseConnection &db) {
        queue->countInPlace(db, [&](DatabaseConnection &inPlace) {
            inPlace.execute("UPDATE contexts SET icon_path = ?, updated_at = ? WHERE id = ?", {iconPath, now, contextId});
        });
    });
}

void ContextRepository::updateLastSeen(const QString &contextId)
{
    const auto queue = m_databaseManager.requireQueue();
    const QDateTime now = m_clock.now();
    queue->write([&](DatabaseConnection &db) {
        queue->countInPlace(db, [&](DatabaseConnection &inPlace) { updateLastSeen(inPlace, contextId, now); });
    });
}

void ContextRepository::updateLastSeen(DatabaseConnection &db, const QString &contextId, const QDateTime &now)
{
    db.execute("UPDATE contexts SET last_seen_at = ?, updated_at = ? WHERE id = ?", {now, now, contextId});
}

void ContextRepository::renameContext(const QString &contextId, const QString &title)
{
    const auto queue = m_databaseManager.requireQueue();
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty())
        return;
    const QDateTime now = m_clock.now();
    queue->write([&](DatabaseConnection &db) {
        queue->countInPlace(db, [&](DatabaseConnection &inPlace) {
            inPlace.execute("UPDATE contexts SET title = ?, updated_at = ? WHERE id = ?", {trimmed, now, contextId});
        });
    });
}

std::vector<ContextRecord> ContextRepository::listContexts()
{
    const auto queue = m_databaseManager.requireQueue();
    return queue->read([](DatabaseConnection &db) {
        return db.fetchAll<ContextRecord>(
            "SELECT * FROM contexts ORDER BY COALESCE(last_seen_at, updated_at, created_at) DESC");
    });
}

std::vector<ContextRecord> ContextRepository::contextsWithIds(const QStringList &ids)
{
    QStringList distinct = ids;
    distinct.removeDuplicates();
    if (distinct.isEmpty())
        return {};
    const auto queue = m_databaseManager.requireQueue();
    std::vector<ContextRecord> contexts = queue->read([&](DatabaseConnection &db) {
        std::vector<ContextRecord> found;
        const qsizetype chunkSize = std::max<qsizetype>(1, std::min<qsizetype>(500, db.variableLimit()));
        for (qsizetype from = 0; from < distinct.size(); from += chunkSize) {
            const qsizetype count = std::min(chunkSize, distinct.size() - from);
            std::string sql = "SELECT * FROM contexts WHERE id IN (";
            DatabaseArguments arguments;
            for (qsizetype i = 0; i < count; ++i) {
                sql += i == 0 ? "?" : ", ?";
                arguments.emplace_back(distinct[from + i]);
            }
            sql += ")";
            for (ContextRecord &record : db.fetchAll<ContextRecord>(sql, arguments))
                found.push_back(std::move(record));
        }
        return found;
    });
    const auto seen = [](const ContextRecord &context) {
        return context.lastSeenAt.value_or(context.updatedAt);
    };
    std::ranges::stable_sort(contexts, [&](const ContextRecord &a, const ContextRecord &b) { return seen(a) > seen(b); });
    return contexts;
}

} // namespace tallowmark
