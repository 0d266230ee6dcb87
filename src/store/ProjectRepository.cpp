#include "store/ProjectRepository.h"

#include "store/RowId.h"
#include "store/TallowMarkDiagnostics.h"

#include <QRegularExpression>

namespace tallowmark {

ProjectRepository::ProjectRepository(DatabaseManager &databaseManager, const Clock &clock)
    : m_databaseManager(databaseManager)
    , m_clock(clock)
    , m_logger(QStringLiteral("ProjectRepository"))
{
}

QString ProjectRepository::normalizedProjectName(const QString &name)
{
    static const QRegularExpression outside(QStringLiteral("[^a-z0-9._-]+"));
    QString normalized = name.toLower();
    normalized.replace(outside, QStringLiteral("-"));
    const auto isEdge = [](QChar c) { return c == u'-' || c == u'.' || c == u'_'; };
    qsizetype begin = 0;
    qsizetype end = normalized.size();
    while (begin < end && isEdge(normalized[begin]))
        ++begin;
    while (end > begin && isEdge(normalized[end - 1]))
        --end;
    normalized = normalized.mid(begin, end - begin);
    return normalized.isEmpty() ? QStringLiteral("unknown-project") : normalized;
}

ProjectRecord ProjectRepository::getOrCreateProject(const QString &name)
{
    const auto queue = m_databaseManager.requireQueue();
    // Project rows move no item: the per-context counts of items stay as they were.
    const StoredProject stored = queue->write([&](DatabaseConnection &writing) {
        return queue->countInPlace(writing, [&](DatabaseConnection &db) { return getOrCreateProject(db, name); });
    });
    logStored(stored);
    return stored.record;
}

ProjectRepository::StoredProject ProjectRepository::getOrCreateProject(DatabaseConnection &db, const QString &name)
{
    const QDateTime now = m_clock.now();
    const QString normalized = normalizedProjectName(name);
    if (auto stored = db.fetchOne<ProjectRecord>("SELECT * FROM projects WHERE normalized_name = ?", {normalized})) {
        stored->name = name;
        stored->updatedAt = now;
        db.update(*stored);
        return {*stored, false};
    }
    const ProjectRecord inserted{newRowId(), name, normalized, std::nullopt, std::nullopt, now, now};
    db.insert(inserted);
    return {inserted, true};
}

void ProjectRepository::logStored(const StoredProject &project) const
{
    if (!project.created)
        return;
    TallowMarkDiagnostics::log(QStringLiteral("project created name=") + project.record.name
                                   + QStringLiteral(" normalized=") + project.record.normalizedName,
                               QStringLiteral("[TallowMarkProjectRepository]"), m_logger);
}

void ProjectRepository::linkContextToProject(const QString &contextId, const QString &projectId)
{
    const auto queue = m_databaseManager.requireQueue();
    queue->write([&](DatabaseConnection &writing) {
        queue->countInPlace(writing, [&](DatabaseConnection &db) { linkContextToProject(db, contextId, projectId); });
    });
}

void ProjectRepository::linkContextToProject(DatabaseConnection &db, const QString &contextId, const QString &projectId)
{
    const QDateTime now = m_clock.now();
    if (db.fetchText("SELECT id FROM context_project_links WHERE context_id = ? AND project_id = ?",
                     {contextId, projectId}))
        return;
    db.execute("INSERT INTO context_project_links (id, context_id, project_id, created_at) VALUES (?, ?, ?, ?)",
               {newRowId(), contextId, projectId, now});
}

} // namespace tallowmark
