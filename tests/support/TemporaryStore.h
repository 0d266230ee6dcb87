#pragma once

#include "platform/FileManager.h"
#include "store/AttachmentRepository.h"
#include "store/ContextRepository.h"
#include "store/DatabaseManager.h"
#include "store/MemoryChangeNotifier.h"
#include "store/NoteRepository.h"
#include "store/ProjectRepository.h"
#include "support/ManualClock.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tallowmark {

// A fresh store in a temporary application-support folder: its file manager, a manual clock that
// moves only when the test moves it, a change notifier of its own, the four repositories, and
// helpers to fill the tables and read them back.
class TemporaryStore {
    QTemporaryDir m_base;

public:
    TemporaryStore();

    // Run once, by the next TemporaryStore made, with its data folder (created) before its store
    // opens: a test plants there what the opening must meet (a locked or foreign file). Fixtures that
    // make their store themselves are reached this way.
    static inline std::function<void(const QString &dataFolder)> prepareNextOpening;

    QString applicationSupportBase() const { return m_base.path(); }
    QString databasePath() const;
    // The data folder ("<base>/TallowMark"), or a path inside it.
    QString support(const QString &relative = {}) const;

    ManualClock clock;
    FileManager fileManager{m_base.path()};
    MemoryChangeNotifier changes;
    std::unique_ptr<DatabaseManager> manager;
    std::unique_ptr<ContextRepository> contexts;
    std::unique_ptr<NoteRepository> notes;
    std::unique_ptr<AttachmentRepository> attachments;
    std::unique_ptr<ProjectRepository> projects;

    // A stored context of the given key (an app context unless the key says otherwise).
    ContextRecord makeContext(const QString &key);
    // A context value as capture would give it.
    static ResolvedContext resolved(const QString &key, const QString &title, AppContextType type = AppContextType::app,
                                    const std::optional<QString> &bundleIdentifier = QStringLiteral("com.example.app"),
                                    const QString &appName = QStringLiteral("Example"));

    // Whole records straight into their tables, and back.
    template <typename R>
    void insert(const R &record)
    {
        manager->requireQueue()->write([&](DatabaseConnection &db) { db.insert(record); });
    }
    template <typename R>
    std::vector<R> all(const char *sql)
    {
        return manager->requireQueue()->read([&](DatabaseConnection &db) { return db.fetchAll<R>(sql); });
    }
    qint64 count(const char *table)
    {
        const std::string sql = std::string("SELECT COUNT(*) FROM ") + table;
        return manager->requireQueue()->read([&](DatabaseConnection &db) { return *db.fetchInteger(sql); });
    }
};

// A store whose opening failed: the database path is a folder, so opening cannot succeed.
class UnavailableStore {
    QTemporaryDir m_base;

public:
    UnavailableStore();

    QString applicationSupportBase() const { return m_base.path(); }

    ManualClock clock;
    FileManager fileManager{m_base.path()};
    MemoryChangeNotifier changes;
    std::unique_ptr<DatabaseManager> manager;
    std::unique_ptr<ContextRepository> contexts;
    std::unique_ptr<NoteRepository> notes;
    std::unique_ptr<AttachmentRepository> attachments;
    std::unique_ptr<ProjectRepository> projects;
};

} // namespace tallowmark
