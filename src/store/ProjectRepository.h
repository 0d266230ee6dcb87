#pragma once

#include "platform/Clock.h"
#include "platform/Logger.h"
#include "store/DatabaseManager.h"
#include "store/ProjectRecord.h"

#include <QString>

namespace tallowmark {

// Projects and the links that tie contexts to them. Each operation is one write of the manager's
// queue and throws TallowMarkDatabaseError::unavailable while the store is unavailable.
class ProjectRepository final {
public:
    ProjectRepository(DatabaseManager &databaseManager, const Clock &clock);

    // Finds the project by normalized name (refreshing its name and update time) or inserts it.
    ProjectRecord getOrCreateProject(const QString &name);
    // Inserts the link unless the pair is linked already; unknown ids fail by foreign key.
    void linkContextToProject(const QString &contextId, const QString &projectId);

    // The same two inside a write transaction of the caller's (see ContextRepository::recordOpening).
    struct StoredProject {
        ProjectRecord record;
        bool created = false;
    };
    StoredProject getOrCreateProject(DatabaseConnection &db, const QString &name);
    void linkContextToProject(DatabaseConnection &db, const QString &contextId, const QString &projectId);
    // The line of a new project, once its transaction has committed.
    void logStored(const StoredProject &project) const;

    // The project's identity: lower-cased, runs of characters other than a-z, 0-9, ".", "_" and
    // "-" replaced by one "-", "-", "." and "_" removed from both ends; "unknown-project" when
    // nothing is left. Not the project part of a context key.
    static QString normalizedProjectName(const QString &name);

private:
    DatabaseManager &m_databaseManager;
    const Clock &m_clock;
    Logger m_logger;
};

} // namespace tallowmark
