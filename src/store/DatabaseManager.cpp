#include "store/DatabaseManager.h"

#include "platform/ProcessWide.h"
#include "store/DatabaseMigrator.h"
#include "store/Migrations.h"
#include "store/StoreFileRepair.h"
#include "store/StoreRecovery.h"
#include "store/TallowMarkDatabaseError.h"
#include "store/TallowMarkDiagnostics.h"
#include "store/TallowMarkReleaseConfiguration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStorageInfo>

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

// The files SQLite keeps beside a database that belong to its content.
constexpr QLatin1String sideFileSuffixes[] = {QLatin1String("-journal"), QLatin1String("-wal")};

// Whether two files hold the same bytes; a missing file counts as an empty one.
bool sameContent(const QString &first, const QString &second)
{
    if (QFileInfo(first).size() == 0 && QFileInfo(second).size() == 0)
        return true;
    QFile one(first);
    QFile two(second);
    const bool oneThere = one.open(QIODevice::ReadOnly);
    const bool twoThere = two.open(QIODevice::ReadOnly);
    if (!oneThere || !twoThere)
        return oneThere == twoThere && !QFileInfo::exists(first) && !QFileInfo::exists(second);
    if (one.size() != two.size())
        return false;
    while (!one.atEnd()) {
        const QByteArray chunk = one.read(1 << 20);
        if (chunk.isEmpty() || chunk != two.read(chunk.size()))
            return false;
    }
    return true;
}

// A copy kept aside earlier whose bytes (with its journal and log) are the damaged file's now.
std::optional<QString> earlierCopyOf(const QString &databasePath)
{
    const QFileInfo database(databasePath);
    const QFileInfoList copies = database.dir().entryInfoList({database.fileName() + QStringLiteral(".damaged-*")},
                                                              QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &copy : copies) {
        const QString name = copy.filePath();
        if (name.endsWith(QLatin1String("-journal")) || name.endsWith(QLatin1String("-wal"))
            || name.endsWith(QLatin1String("-shm")) || copy.size() != database.size())
            continue;
        if (sameContent(name, databasePath)
            && std::ranges::all_of(sideFileSuffixes,
                                   [&](QLatin1String suffix) { return sameContent(name + suffix, databasePath + suffix); }))
            return name;
    }
    return std::nullopt;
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
        if (problem == StoreProblem::damaged && databaseURL && !StoreFileRepair::looksLikeOurDamagedStore(*databaseURL))
            problem = StoreProblem::notADatabase;
        else if (problem == StoreProblem::notADatabase && databaseURL
                 && StoreFileRepair::looksLikeOurDamagedStore(*databaseURL))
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
    // Links above the data folder are followed (a linked home or data folder is common); a link in
    // the store file's own place may name any file, which would then be written: refused.
    if (QFileInfo(path).isSymLink())
        throw TallowMarkDatabaseError::unavailable(storeProblemSentence(StoreProblem::linkedFile), StoreProblem::linkedFile);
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
    // Past the checks above: switching to the log writes the file's header.
    queue->useWriteAheadLog();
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
    // The same damage found at another start is kept once: an earlier copy of these very bytes serves.
    if (const std::optional<QString> earlier = earlierCopyOf(*path)) {
        log(QStringLiteral("damaged database already copied aside path=") + *earlier, TallowMarkDiagnosticsLevel::warning);
        const std::lock_guard lock(m_stateMutex);
        m_damagedCopyPath = earlier;
        return earlier;
    }
    const QString stamp = m_clock.now().toUTC().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    QString copy = *path + QStringLiteral(".damaged-") + stamp;
    const auto taken = [](const QString &name) {
        return std::ranges::any_of(sideFileSuffixes, [&](QLatin1String suffix) { return QFileInfo::exists(name + suffix); });
    };
    for (int suffix = 2; QFileInfo::exists(copy) || taken(copy); ++suffix)
        copy = *path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(suffix);
    // A journal or write-ahead log left beside the file belongs to it: it goes along, under the copy's
    // name (an empty one holds nothing).
    const bool copied = QFile::copy(*path, copy) && std::ranges::all_of(sideFileSuffixes, [&](QLatin1String suffix) {
        const QFileInfo side(*path + suffix);
        return !side.isFile() || side.size() == 0 || QFile::copy(side.filePath(), copy + suffix);
    });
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

void DatabaseManager::recallKeptDamage()
{
    const std::optional<QString> path = databaseURL();
    if (!queue() || isDamaged() || !path)
        return;
    if (const std::optional<QString> earlier = earlierCopyOf(*path))
        markDamaged(QStringLiteral("kept copy holds the same damage copy=") + *earlier);
}

bool DatabaseManager::checkForDamage(const std::function<bool()> &stopped)
{
    const std::shared_ptr<DatabaseQueue> current = queue();
    if (!current || isDamaged())
        return false;
    std::optional<QString> damage;
    try {
        damage = StoreRecovery::damageFound(current->path(), stopped);
    } catch (const std::exception &error) {
        // Locked or unreadable now, or stopped: the accesses themselves still notice damage.
        log(QStringLiteral("database check skipped error=") + QString::fromUtf8(error.what()));
        return false;
    }
    if (damage)
        markDamaged(QStringLiteral("check found ") + *damage);
    else {
        log(QStringLiteral("database check passed"));
        // A file found whole may take the header's write; a write made while the check read could not
        // switch.
        current->switchToWriteAheadLog();
    }
    return true;
}

DatabaseManager::Recovery DatabaseManager::recover(const std::function<void(const StoreRecovery::Progress &)> &progressed,
                                                   const std::stop_token &stop)
{
    const std::lock_guard opening(m_openingMutex);
    const std::optional<QString> path = databaseURL();
    if (!path || !isDamaged())
        throw TallowMarkDatabaseError::unavailable(QCoreApplication::translate("Store", "There is no damaged database to recover."));
    const std::optional<QString> kept = keepDamagedCopy();
    if (!kept) {
        if (QStorageInfo(QFileInfo(*path).absolutePath()).bytesAvailable() < QFileInfo(*path).size())
            throw TallowMarkDatabaseError::unavailable(storeProblemSentence(StoreProblem::diskFull), StoreProblem::diskFull);
        throw TallowMarkDatabaseError::unavailable(
            QCoreApplication::translate("Store", "The damaged database could not be copied aside, so it was left as it is."));
    }
    log(QStringLiteral("recovery started"), TallowMarkDiagnosticsLevel::warning);
    const QString building = recoveringPath(*path);
    if (!removeOwnRegularFile(building) || !removeOwnRegularFile(building + QStringLiteral("-journal")))
        throw TallowMarkDatabaseError::unavailable(QStringLiteral("A file in the way of the new database could not be moved."));
    // A recovery that fails leaves no half-built store behind.
    bool placed = false;
    const auto removeUnplaced = qScopeGuard([&] {
        if (!placed) {
            removeOwnRegularFile(building);
            removeOwnRegularFile(building + QStringLiteral("-journal"));
        }
    });
    StoreRecovery::Outcome recovered;
    {
        DatabaseQueue fresh(building);
        fresh.setWaitsStopped(m_waitsStopped);
        Migrations::migrate(fresh, m_clock);
        // A file whose header or schema page was hit is read through a copy with both rebuilt.
        const QString repaired = building + QStringLiteral("-source");
        const bool readThroughRepair = StoreFileRepair::writeReadableCopy(*kept, repaired, stop);
        const auto removeRepair = qScopeGuard([&] {
            if (readThroughRepair)
                removeOwnRegularFile(repaired);
        });
        recovered = StoreRecovery::copyReadableRows(readThroughRepair ? repaired : *kept, fresh, progressed, stop);
    }
    // The damaged store's connection closes before its files move: closed later, it would delete the
    // log and shared memory by name, which by then are the new file's.
    if (const std::shared_ptr<DatabaseQueue> damaged = queue())
        damaged->closeDamaged();
    // The damaged file's journal or write-ahead log would be played back into the new file: each goes
    // beside its copy (under a numbered name when the copy holds one already).
    for (const QLatin1String suffix : {QLatin1String("-journal"), QLatin1String("-wal"), QLatin1String("-shm")}) {
        const QString side = *path + suffix;
        if (!QFileInfo(side).isFile())
            continue;
        QString aside = *kept + suffix;
        for (int number = 2; QFileInfo::exists(aside); ++number)
            aside = *kept + suffix + QLatin1Char('.') + QString::number(number);
        if (std::rename(QFile::encodeName(side).constData(), QFile::encodeName(aside).constData()) != 0)
            throw TallowMarkDatabaseError::unavailable(QCoreApplication::translate("Store", "The damaged database's journal could not be moved aside."));
    }
    if (std::rename(QFile::encodeName(building).constData(), QFile::encodeName(*path).constData()) != 0)
        throw TallowMarkDatabaseError::unavailable(QCoreApplication::translate("Store", "The new database could not take the damaged one's place."));
    placed = true;
    {
        const std::lock_guard lock(m_stateMutex);
        m_damagedCopyPath.reset();
    }
    QString tally;
    for (const StoreRecovery::TableOutcome &table : std::as_const(recovered.tables))
        tally += QStringLiteral(" %1=%2/%3").arg(table.table).arg(table.recovered).arg(table.recovered + table.lost);
    log(QStringLiteral("recovery completed rows=%1 standIns=%2%3 keptCopy=%4")
            .arg(recovered.recovered)
            .arg(recovered.standIns)
            .arg(tally, *kept),
        TallowMarkDiagnosticsLevel::warning);
    open();
    return {recovered.recovered, *kept, recovered.tables, recovered.standIns};
}

} // namespace tallowmark

#include "moc_DatabaseManager.cpp"
