#include "store/DatabaseManager.h"

#include "platform/ProcessWide.h"
#include "store/DatabaseMigrator.h"
#include "store/Migrations.h"
#include "store/StoreRecovery.h"
#include "store/TallowMarkDatabaseError.h"
#include "store/TallowMarkDiagnostics.h"
#include "store/TallowMarkReleaseConfiguration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <cstdio>

namespace tallowmark {

namespace {

// The sentence of a problem as the store's error message, or the error's own words.
QString describe(const std::exception &error, StoreProblem problem)
{
    if (const std::optional<QString> sentence = storeProblemSentence(problem))
        return *sentence;
    return QString::fromUtf8(error.what());
}

// Where a new store is built from a damaged one before it takes the store's place.
QString recoveringPath(const QString &databasePath)
{
    return databasePath + QStringLiteral(".recovering");
}

bool removeOwnRegularFile(const QString &path)
{
    const QFileInfo info(path);
    return !info.exists() || (info.isFile() && !info.isSymLink() && QFile::remove(path));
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

DatabaseManager::~DatabaseManager()
{
    m_worker.waitForDone();
}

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
        // Damage found while opening is the opening's failure, told below; from here on it is found
        // by the accesses.
        queue->setDamageHandler([this] { markDamaged(QStringLiteral("an access failed as damaged")); });
        if (problem)
            errorMessage = storeProblemSentence(*problem);
    } catch (const std::exception &error) {
        // TallowMarkDatabaseError, FileManagerError and SQLite's errors all describe themselves; the
        // kinds a user can act on are said in their words.
        problem = storeProblemOf(error);
        errorMessage = describe(error, *problem);
        queue.reset();
        // SQLite refuses a file whose first page was damaged as no database at all; the user's own
        // store is told apart from a foreign file by what is left of its pages.
        if (problem == StoreProblem::damaged && databaseURL && !StoreRecovery::looksLikeADamagedDatabase(*databaseURL))
            problem = StoreProblem::notADatabase;
        else if (problem == StoreProblem::notADatabase && databaseURL
                 && StoreRecovery::looksLikeADamagedDatabase(*databaseURL))
            problem = StoreProblem::damaged;
        errorMessage = describe(error, *problem);
        log(QStringLiteral("errors=") + *errorMessage, TallowMarkDiagnosticsLevel::error);
    }
    if (problem == StoreProblem::damaged)
        m_worker.start([this] { keepDamagedCopy(); });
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
        // A damaged file is never opened again: opening runs the migrations, which write.
        if (opening.owns_lock() && problem() && problem() != StoreProblem::damaged) {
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

std::optional<QString> DatabaseManager::damagedCopyPath() const
{
    const std::lock_guard lock(m_stateMutex);
    return m_damagedCopyPath;
}

void DatabaseManager::markDamaged(const QString &reason)
{
    const bool changed = [&] {
        const std::lock_guard lock(m_stateMutex);
        if (m_problem == StoreProblem::damaged)
            return false;
        m_problem = StoreProblem::damaged;
        m_errorMessage = storeProblemSentence(StoreProblem::damaged);
        return true;
    }();
    if (!changed)
        return;
    log(QStringLiteral("database damaged; no longer written reason=") + reason, TallowMarkDiagnosticsLevel::error);
    if (const std::shared_ptr<DatabaseQueue> current = queue())
        current->markDamaged();
    m_worker.start([this] { keepDamagedCopy(); });
    // Found inside an access, perhaps on a worker: the windows hear of it in a turn of their own,
    // where they may read the store again.
    QMetaObject::invokeMethod(this, [this] { emit errorMessageChanged(); }, Qt::QueuedConnection);
}

std::optional<QString> DatabaseManager::keepDamagedCopy()
{
    const std::lock_guard copying(m_copyMutex);
    if (const std::optional<QString> kept = damagedCopyPath())
        return kept;
    const std::optional<QString> path = databaseURL();
    if (!path || !QFileInfo(*path).isFile())
        return std::nullopt;
    const QString stamp = m_clock.now().toUTC().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    QString copy = *path + QStringLiteral(".damaged-") + stamp;
    for (int suffix = 2; QFileInfo::exists(copy) || QFileInfo::exists(copy + QStringLiteral("-journal")); ++suffix)
        copy = *path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(suffix);
    // A journal left beside the file belongs to it: it goes along, under the copy's name.
    const QString journal = *path + QStringLiteral("-journal");
    const bool copied = QFile::copy(*path, copy)
        && (!QFileInfo(journal).isFile() || QFile::copy(journal, copy + QStringLiteral("-journal")));
    if (!copied) {
        log(QStringLiteral("damaged database could not be copied aside path=") + copy, TallowMarkDiagnosticsLevel::error);
        return std::nullopt;
    }
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    log(QStringLiteral("damaged database copied aside path=") + copy, TallowMarkDiagnosticsLevel::warning);
    const std::lock_guard lock(m_stateMutex);
    m_damagedCopyPath = copy;
    return copy;
}

void DatabaseManager::checkForDamage()
{
    const std::shared_ptr<DatabaseQueue> current = queue();
    if (!current || isDamaged())
        return;
    std::optional<QString> damage;
    try {
        damage = StoreRecovery::damageFound(current->path());
    } catch (const std::exception &error) {
        // Locked or unreadable now: the accesses themselves still notice damage.
        log(QStringLiteral("database check skipped error=") + QString::fromUtf8(error.what()));
        return;
    }
    if (damage)
        markDamaged(QStringLiteral("check found ") + *damage);
    else
        log(QStringLiteral("database check passed"));
}

DatabaseManager::Recovery DatabaseManager::recover()
{
    const std::lock_guard opening(m_openingMutex);
    const std::optional<QString> path = databaseURL();
    if (!path || !isDamaged())
        throw TallowMarkDatabaseError::unavailable(QCoreApplication::translate("Store", "There is no damaged database to recover."));
    const std::optional<QString> kept = keepDamagedCopy();
    if (!kept)
        throw TallowMarkDatabaseError::unavailable(
            QCoreApplication::translate("Store", "The damaged database could not be copied aside, so it was left as it is."));
    log(QStringLiteral("recovery started"), TallowMarkDiagnosticsLevel::warning);
    const QString building = recoveringPath(*path);
    if (!removeOwnRegularFile(building) || !removeOwnRegularFile(building + QStringLiteral("-journal")))
        throw TallowMarkDatabaseError::unavailable(QStringLiteral("A file in the way of the new database could not be moved."));
    qint64 recovered = 0;
    {
        DatabaseQueue fresh(building);
        fresh.setWaitsStopped(m_waitsStopped);
        Migrations::migrate(fresh, m_clock);
        // A file whose first page lost its header is read through a copy with the header rebuilt.
        const QString repaired = building + QStringLiteral("-source");
        const bool readThroughRepair = StoreRecovery::copyWithRebuiltHeader(*kept, repaired);
        const auto removeRepair = qScopeGuard([&] {
            if (readThroughRepair)
                removeOwnRegularFile(repaired);
        });
        recovered = StoreRecovery::copyReadableRows(readThroughRepair ? repaired : *kept, fresh);
    }
    // The damaged file's journal would be played back into the new file: it goes beside its copy.
    const QString journal = *path + QStringLiteral("-journal");
    if (QFileInfo(journal).isFile()
        && std::rename(QFile::encodeName(journal).constData(), QFile::encodeName(*kept + QStringLiteral("-journal")).constData()) != 0)
        throw TallowMarkDatabaseError::unavailable(QCoreApplication::translate("Store", "The damaged database's journal could not be moved aside."));
    if (std::rename(QFile::encodeName(building).constData(), QFile::encodeName(*path).constData()) != 0)
        throw TallowMarkDatabaseError::unavailable(QCoreApplication::translate("Store", "The new database could not take the damaged one's place."));
    {
        const std::lock_guard lock(m_stateMutex);
        m_damagedCopyPath.reset();
    }
    log(QStringLiteral("recovery completed rows=%1 keptCopy=%2").arg(recovered).arg(*kept), TallowMarkDiagnosticsLevel::warning);
    open();
    return {recovered, *kept};
}

} // namespace tallowmark

#include "moc_DatabaseManager.cpp"
