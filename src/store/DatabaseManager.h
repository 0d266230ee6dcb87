#pragma once

#include "platform/Clock.h"
#include "platform/FileManager.h"
#include "platform/Logger.h"
#include "store/DatabaseQueue.h"
#include "store/TallowMarkDiagnostics.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace tallowmark {

// Owner of the one database connection. Opening happens once, in the constructor, and ends in
// one of two states for the rest of the run: available (queue present, no error message) or
// unavailable (no queue, error message set). Nothing reopens; the next launch tries again.
// The fields are written only while constructing, so every thread may read them.
class DatabaseManager final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY errorMessageChanged)

public:
    // The process's instance, opened in the user's application-support folder on first use.
    static DatabaseManager &shared();

    // Opens the store inside the application-support folder that the file manager resolves. The
    // clock dates what the migrations write.
    DatabaseManager(FileManager &fileManager, const Clock &clock, QObject *parent = nullptr);
    // For tests and tools: application-support base folder given as a path.
    DatabaseManager(const QString &applicationSupportBase, const Clock &clock, QObject *parent = nullptr);
    ~DatabaseManager() override;

    // Absent after a failed opening or migration.
    std::shared_ptr<DatabaseQueue> queue() const { return m_queue; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    // Path of "tallowmark.sqlite"; set once the folder exists, before the file is opened.
    const std::optional<QString> &databaseURL() const { return m_databaseURL; }
    const Logger &logger() const { return m_logger; }

    // The queue, or TallowMarkDatabaseError::unavailable with the error message when it is absent.
    // Every store operation starts here.
    std::shared_ptr<DatabaseQueue> requireQueue() const;

signals:
    // Declared for observers; the value is fixed once the constructor returns.
    void errorMessageChanged();

private:
    QString errorMessageText() const { return m_errorMessage.value_or(QString()); }
    void open(FileManager &fileManager, const Clock &clock);
    void log(const QString &message, TallowMarkDiagnosticsLevel level = TallowMarkDiagnosticsLevel::verbose) const;

    std::optional<QString> m_errorMessage;
    std::optional<QString> m_databaseURL;
    std::shared_ptr<DatabaseQueue> m_queue;
    Logger m_logger;
};

} // namespace tallowmark
