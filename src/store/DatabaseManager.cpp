#include "store/DatabaseManager.h"

#include "platform/ProcessWide.h"
#include "store/Migrations.h"
#include "store/TallowMarkDatabaseError.h"
#include "store/TallowMarkDiagnostics.h"
#include "store/TallowMarkReleaseConfiguration.h"

#include <QDir>

namespace tallowmark {

DatabaseManager &DatabaseManager::shared()
{
    return processWide<DatabaseManager>(
        [] { return new DatabaseManager(FileManager::defaultManager(), Clock::system()); });
}

DatabaseManager::DatabaseManager(FileManager &fileManager, const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_logger(QStringLiteral("Database"))
{
    open(fileManager, clock);
}

DatabaseManager::DatabaseManager(const QString &applicationSupportBase, const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_logger(QStringLiteral("Database"))
{
    FileManager fileManager(applicationSupportBase);
    open(fileManager, clock);
}

DatabaseManager::~DatabaseManager() = default;

void DatabaseManager::log(const QString &message, TallowMarkDiagnosticsLevel level) const
{
    TallowMarkDiagnostics::log(message, QStringLiteral("[TallowMarkDatabase]"), m_logger, level);
}

void DatabaseManager::open(FileManager &fileManager, const Clock &clock)
{
    try {
        const QString folder = TallowMarkReleaseConfiguration::applicationSupportURL(fileManager);
        fileManager.createDirectory(folder);
        m_databaseURL = QDir(folder).filePath(QString::fromLatin1(TallowMarkReleaseConfiguration::databaseFileName));
        log(QStringLiteral("Database path=") + *m_databaseURL);
        m_queue = std::make_shared<DatabaseQueue>(*m_databaseURL);
        log(QStringLiteral("migration started"));
        Migrations::migrate(*m_queue, clock);
        log(QStringLiteral("migration completed"));
    } catch (const std::exception &error) {
        // TallowMarkDatabaseError, FileManagerError and SQLite's errors all describe themselves.
        m_errorMessage = QString::fromUtf8(error.what());
        m_queue.reset();
        log(QStringLiteral("errors=") + *m_errorMessage, TallowMarkDiagnosticsLevel::error);
    }
}

std::shared_ptr<DatabaseQueue> DatabaseManager::requireQueue() const
{
    if (!m_queue)
        throw TallowMarkDatabaseError::unavailable(m_errorMessage);
    return m_queue;
}

} // namespace tallowmark
