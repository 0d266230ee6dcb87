#include "store/DatabaseManager.h"

#include "platform/ProcessWide.h"
#include "store/DatabaseMigrator.h"
#include "store/Migrations.h"
#include "store/TallowMarkDatabaseError.h"
#include "store/TallowMarkDiagnostics.h"
#include "store/TallowMarkReleaseConfiguration.h"

#include <QDir>
#include <QFileInfo>

namespace tallowmark {

namespace {

// The sentence of a problem as the store's error message, or the error's own words.
QString describe(const std::exception &error, StoreProblem problem)
{
    if (dynamic_cast<const TallowMarkDatabaseError *>(&error))
        return QString::fromUtf8(error.what());
    return storeProblemSentence(problem).value_or(QString::fromUtf8(error.what()));
}

} // namespace

DatabaseManager &DatabaseManager::shared()
{
    return processWide<DatabaseManager>(
        [] { return new DatabaseManager(FileManager::defaultManager(), Clock::system()); });
}

DatabaseManager::DatabaseManager(FileManager &fileManager, const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_fileManager(fileManager)
    , m_clock(clock)
    , m_logger(QStringLiteral("Database"))
{
    open();
}

DatabaseManager::DatabaseManager(const QString &applicationSupportBase, const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_fileManager(*new FileManager(applicationSupportBase))
    , m_ownedFileManager(&m_fileManager)
    , m_clock(clock)
    , m_logger(QStringLiteral("Database"))
{
    open();
}

DatabaseManager::~DatabaseManager() = default;

void DatabaseManager::log(const QString &message, TallowMarkDiagnosticsLevel level) const
{
    TallowMarkDiagnostics::log(message, QStringLiteral("[TallowMarkDatabase]"), m_logger, level);
}

std::shared_ptr<DatabaseQueue> DatabaseManager::queue() const
{
    const std::lock_guard lock(m_stateMutex);
    return m_queue;
}

std::optional<QString> DatabaseManager::errorMessage() const
{
    const std::lock_guard lock(m_stateMutex);
    return m_errorMessage;
}

std::optional<QString> DatabaseManager::databaseURL() const
{
    const std::lock_guard lock(m_stateMutex);
    return m_databaseURL;
}

std::optional<StoreProblem> DatabaseManager::problem() const
{
    const std::lock_guard lock(m_stateMutex);
    return m_problem;
}

void DatabaseManager::open()
{
    std::optional<QString> databaseURL;
    std::optional<StoreProblem> problem;
    std::shared_ptr<DatabaseQueue> queue;
    std::optional<QString> errorMessage;
    try {
        const QString folder = TallowMarkReleaseConfiguration::applicationSupportURL(m_fileManager);
        m_fileManager.createDirectory(folder);
        databaseURL = QDir(folder).filePath(QString::fromLatin1(TallowMarkReleaseConfiguration::databaseFileName));
        {
            const std::lock_guard lock(m_stateMutex);
            m_databaseURL = databaseURL;
        }
        log(QStringLiteral("Database path=") + *databaseURL);
        queue = openQueue(*databaseURL, problem);
        if (problem)
            errorMessage = storeProblemSentence(*problem);
    } catch (const std::exception &error) {
        // TallowMarkDatabaseError, FileManagerError and SQLite's errors all describe themselves; the
        // kinds a user can act on are said in their words.
        problem = storeProblemOf(error);
        errorMessage = describe(error, *problem);
        queue.reset();
        log(QStringLiteral("errors=") + *errorMessage, TallowMarkDiagnosticsLevel::error);
    }
    const bool messageChanged = [&] {
        const std::lock_guard lock(m_stateMutex);
        const bool changed = m_errorMessage != errorMessage;
        m_errorMessage = errorMessage;
        m_problem = problem;
        m_queue = std::move(queue);
        return changed;
    }();
    if (messageChanged)
        emit errorMessageChanged();
}

std::shared_ptr<DatabaseQueue> DatabaseManager::openQueue(const QString &path, std::optional<StoreProblem> &problem)
{
    auto queue = std::make_shared<DatabaseQueue>(path);
    queue->setWaitsStopped(m_waitsStopped);
    // A file that is not a database fails here, on a read, before anything could be written.
    const QStringList applied = DatabaseMigrator::appliedIdentifiers(*queue);
    const QStringList known = Migrations::identifiers();
    const bool newer =
        std::ranges::any_of(applied, [&](const QString &identifier) { return !known.contains(identifier); });
    const QFileInfo file(path);
    const bool writable = !file.exists() || (file.isWritable() && QFileInfo(file.absolutePath()).isWritable());
    const bool pending = !std::ranges::all_of(known, [&](const QString &identifier) { return applied.contains(identifier); });
    if (newer || (!writable && !pending)) {
        // Never written: a newer build's schema may hold rules this one does not know, and a file we
        // may not write would fail every write with SQLite's own words.
        problem = newer                                                ? StoreProblem::newerVersion
            : QFileInfo(file.absolutePath()).isWritable() ? StoreProblem::readOnlyFile
                                                          : StoreProblem::readOnly;
        queue.reset();
        log(QStringLiteral("opened read-only reason=") + (newer ? QStringLiteral("newer schema") : QStringLiteral("not writable")));
        auto readOnly = std::make_shared<DatabaseQueue>(path, *storeProblemSentence(*problem), *problem);
        readOnly->setWaitsStopped(m_waitsStopped);
        return readOnly;
    }
    log(QStringLiteral("migration started"));
    Migrations::migrate(*queue, m_clock);
    log(QStringLiteral("migration completed"));
    return queue;
}

std::shared_ptr<DatabaseQueue> DatabaseManager::requireQueue() const
{
    const std::lock_guard lock(m_stateMutex);
    if (!m_queue)
        throw TallowMarkDatabaseError::unavailable(m_errorMessage, m_problem.value_or(StoreProblem::other));
    return m_queue;
}

std::shared_ptr<DatabaseQueue> DatabaseManager::requireQueueOpeningAgain()
{
    {
        // One opening at a time; a caller that waited for another's finds its outcome. The window's
        // thread does not wait for a worker's opening, which may wait for another program's lock.
        std::unique_lock opening(m_openingMutex, std::defer_lock);
        if (DatabaseQueue::isWindowThread())
            static_cast<void>(opening.try_lock());
        else
            opening.lock();
        if (opening.owns_lock() && problem()) {
            log(QStringLiteral("opening again"));
            open();
        }
    }
    return requireQueue();
}

void DatabaseManager::waitUntilUnlocked()
{
    const std::shared_ptr<DatabaseQueue> queue = requireQueueOpeningAgain();
    // An empty transaction takes the lock a write needs and lets it go at once: nothing is written.
    if (queue->isReadOnly())
        queue->read([](DatabaseConnection &db) { db.execute("SELECT count(*) FROM sqlite_master"); });
    else
        queue->write([](DatabaseConnection &) {});
}

} // namespace tallowmark
