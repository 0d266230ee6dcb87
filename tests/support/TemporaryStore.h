#pragma once

#include "store/AttachmentRepository.h"
#include "store/ContextRepository.h"
#include "store/DatabaseManager.h"
#include "store/NoteRepository.h"
#include "store/ProjectRepository.h"
#include "support/ManualClock.h"

#include <QTemporaryDir>

#include <memory>

namespace tallowmark {

// A fresh store in a temporary application-support folder with the four repositories on a manual
// clock that moves only when the test moves it.
class TemporaryStore {
    QTemporaryDir m_base;

public:
    TemporaryStore();

    QString applicationSupportBase() const { return m_base.path(); }
    QString databasePath() const;

    ManualClock clock;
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
};

// A store whose opening failed: the database path is a folder, so opening cannot succeed.
class UnavailableStore {
    QTemporaryDir m_base;

public:
    UnavailableStore();

    std::unique_ptr<DatabaseManager> manager;
    std::unique_ptr<ContextRepository> contexts;
    std::unique_ptr<NoteRepository> notes;
    std::unique_ptr<AttachmentRepository> attachments;
    std::unique_ptr<ProjectRepository> projects;
};

} // namespace tallowmark
