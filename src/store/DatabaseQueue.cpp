#include "store/DatabaseQueue.h"

#include "store/DatabaseAccessError.h"
#include "store/PageWriteWatch.h"
#include "store/TallowMarkDatabaseError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace tallowmark {

namespace {

using SteadyClock = std::chrono::steady_clock;

std::chrono::milliseconds busyTimeoutOfThisThread()
{
    return std::chrono::milliseconds(DatabaseQueue::isWindowThread() ? DatabaseQueue::windowThreadBusyTimeoutMilliseconds
                                                      : DatabaseQueue::busyTimeoutMilliseconds);
}

// The store is the user's alone, whatever the umask: a new file is made 0600 before SQLite opens it
// (SQLite gives its journal files the database file's mode), and files of an older run are narrowed.
std::string ownerOnlyDatabasePath(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    const int made = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (made >= 0)
        ::close(made);
    for (const char *suffix : {"", "-wal", "-shm", "-journal"}) {
        const QString file = path + QLatin1String(suffix);
        const QFileInfo info(file);
        if (info.isFile() && !info.isSymLink())
            QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return native.toStdString();
}

// Every use of the connection holds the queue (Hold) or comes before the queue is shared, so one
// thread at a time uses it; SQLite's own lock around each call of it would only cost time.
const int connectionWithoutLocking = SQLite::OPEN_NOMUTEX;

// SQLite keeps the pages a statement changes in a journal of the statement's own, so that a failed
// statement is undone alone; past 64 KiB it goes to a new temporary file. A write of an item meets the
// search index's triggers, which need that journal, and a file made and removed at each save cost
// more than the index itself. 120 KiB holds a save or edit of a note (about 20 pages) in memory; a
// statement changing more still spills. SQLite takes the whole threshold as one allocation: at 1 MiB
// each statement mapped and unmapped memory of its own, which cost more than the file. SQLite takes
// the setting only before its first use: made before any connection.
const char *connectionLayer()
{
    static std::once_flag configured;
    std::call_once(configured, [] { sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, 120 * 1024); });
    return PageWriteWatch::layerName();
}

// Versions of different queues (a store opened again, or recovered) never compare equal.
quint64 nextQueueSerial()
{
    static std::atomic<quint64> last{0};
    return ++last;
}

} // namespace

DatabaseQueue::DatabaseQueue(const QString &path)
    : m_path(path)
    , m_database(std::make_unique<SQLite::Database>(ownerOnlyDatabasePath(path), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE
                                                                                    | connectionWithoutLocking,
                                                    0, connectionLayer()))
    , m_connection(std::make_unique<DatabaseConnection>(*m_database))
    , m_serial(nextQueueSerial())
{
    // A lock held for a moment by another program (a backup tool, a second copy starting) is
    // waited out instead of failing the access at once; briefly on the thread that draws.
    sqlite3_busy_handler(m_database->getHandle(), &DatabaseQueue::waitWhileBusy, this);
    // The connection's one preparation step.
    m_database->exec("PRAGMA foreign_keys = ON");
}

DatabaseQueue::DatabaseQueue(const QString &path, QString readOnlyReason, StoreProblem problem)
    : m_path(path)
    , m_readOnlyReason(std::move(readOnlyReason))
    , m_readOnlyProblem(problem)
    , m_database(std::make_unique<SQLite::Database>(QFile::encodeName(path).toStdString(), SQLite::OPEN_READONLY | connectionWithoutLocking,
                                                    0, connectionLayer()))
    , m_connection(std::make_unique<DatabaseConnection>(*m_database))
    , m_serial(nextQueueSerial())
{
    sqlite3_busy_handler(m_database->getHandle(), &DatabaseQueue::waitWhileBusy, this);
    m_database->exec("PRAGMA foreign_keys = ON");
}

void DatabaseQueue::refuseWriteWhenReadOnly() const
{
    if (m_damaged.load())
        throw TallowMarkDatabaseError::unavailable(storeProblemSentence(StoreProblem::damaged), StoreProblem::damaged);
    if (m_readOnlyReason)
        throw TallowMarkDatabaseError::unavailable(m_readOnlyReason, m_readOnlyProblem);
}

void DatabaseQueue::markDamaged()
{
    if (!m_damaged.exchange(true) && m_damageHandler)
        m_damageHandler();
}

void DatabaseQueue::throwWhatFailed(const SQLite::Exception &error)
{
    const int code = error.getErrorCode() & 0xff;
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) {
        markDamaged();
        throw TallowMarkDatabaseError::unavailable(storeProblemSentence(StoreProblem::damaged), StoreProblem::damaged);
    }
    // SQLite says "read-only" for a file that is no longer where it was opened; the user is told
    // what went, the file or its folder.
    const bool gone = error.getExtendedErrorCode() == SQLITE_READONLY_DBMOVED || error.getErrorCode() == SQLITE_READONLY_DBMOVED
        || ((code == SQLITE_CANTOPEN || code == SQLITE_IOERR) && !QFileInfo::exists(m_path));
    if (gone) {
        const StoreProblem problem =
            QFileInfo(QFileInfo(m_path).absolutePath()).isDir() ? StoreProblem::missingFile : StoreProblem::missingFolder;
        throw TallowMarkDatabaseError::unavailable(storeProblemSentence(problem), problem);
    }
    throw;
}

DatabaseQueue::~DatabaseQueue()
{
    closeConnection();
}

void DatabaseQueue::closeConnection()
{
    if (!m_connection)
        return;
    m_changesWhenClosed = totalChanges();
    // Folding the log in at close would write into a damaged file, and would delete the log and
    // shared memory by their names.
    if (m_damaged.load())
        sqlite3_db_config(m_connection->handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    else
        leaveWriteAheadLog();
    // Kept statements must be finalized before the connection closes.
    m_connection.reset();
    m_database.reset();
}

void DatabaseQueue::closeDamaged()
{
    markDamaged();
    const Hold hold(*this);
    closeConnection();
}

void DatabaseQueue::refuseAccessWhenClosed() const
{
    if (!m_connection)
        throw TallowMarkDatabaseError::unavailable(storeProblemSentence(StoreProblem::damaged), StoreProblem::damaged);
}

void DatabaseQueue::switchToWriteAheadLog()
{
    const Hold hold(*this);
    if (m_connection)
        switchToWriteAheadLogOnce();
}

void DatabaseQueue::switchToWriteAheadLogOnce() noexcept
{
    if (!m_wantsWriteAheadLog || m_writeAheadLogTried)
        return;
    // synchronous is the connection's own setting: FULL syncs the log at every commit.
    sqlite3 *handle = m_connection->handle();
    if (sqlite3_exec(handle, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        m_writeAheadLogTried = true;
        return;
    }
    // A reader on another connection keeps the file from switching: tried again at the next write.
    m_writeAheadLogTried = (sqlite3_exec(handle, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr) & 0xff) != SQLITE_BUSY;
}

void DatabaseQueue::leaveWriteAheadLog() noexcept
{
    // Also a log a killed run left.
    if (!m_wantsWriteAheadLog || m_damaged.load() || !m_connection)
        return;
    m_writeAheadLogTried = true;
    sqlite3 *handle = m_connection->handle();
    sqlite3_busy_handler(handle, nullptr, nullptr);
    sqlite3_exec(handle, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
    sqlite3_busy_handler(handle, &DatabaseQueue::waitWhileBusy, this);
}

void DatabaseQueue::returnToRollbackJournal() noexcept
{
    // Quitting never waits for a worker's access: the log stays then, and SQLite reads it at the
    // next start.
    if (m_owner.load() == std::this_thread::get_id() || !m_mutex.try_lock())
        return;
    m_owner.store(std::this_thread::get_id());
    leaveWriteAheadLog();
    m_owner.store(std::thread::id());
    m_mutex.unlock();
}

qint64 DatabaseQueue::totalChanges() const
{
    return m_connection ? m_connection->changedRows() : m_changesWhenClosed;
}

DatabaseQueue::ChangeCounts DatabaseQueue::changeCounts()
{
    const Hold hold(*this);
    return {totalChanges(), m_inPlaceChanges};
}

DatabaseQueue::ItemsVersion DatabaseQueue::itemsVersion(DatabaseConnection &db)
{
    // SQLite counts what other connections commit to the file, whichever program they belong to.
    return {m_serial, m_itemWrites, db.fetchInteger("PRAGMA data_version").value_or(0)};
}

bool DatabaseQueue::isWindowThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

int DatabaseQueue::waitWhileBusy(void *queue, int attempt)
{
    auto &self = *static_cast<DatabaseQueue *>(queue);
    const SteadyClock::time_point now = SteadyClock::now();
    if (attempt == 0)
        self.m_busySince = now;
    self.m_lastBusyWait.store(now.time_since_epoch().count());
    if (now - self.m_busySince >= busyTimeoutOfThisThread() || (self.m_waitsStopped && self.m_waitsStopped->load()))
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(attempt < 10 ? 1 : 5));
    return 1;
}

bool DatabaseQueue::holderWaitsForAnotherProgram() const
{
    // The busy wait checks in every few milliseconds while it lasts.
    constexpr std::chrono::milliseconds recent(20);
    return SteadyClock::now().time_since_epoch().count() - m_lastBusyWait.load()
           < std::chrono::duration_cast<SteadyClock::duration>(recent).count();
}

bool DatabaseQueue::releaseCachedPages()
{
    try {
        Hold hold(*this);
        if (!m_connection)
            return true;
        // The statements kept for reuse hold memory of their own; they are prepared again when next run.
        m_connection->clearStatementCache();
        return sqlite3_db_release_memory(m_connection->handle()) == SQLITE_OK;
    } catch (const SQLite::Exception &) {
        return false;
    }
}

qint64 DatabaseQueue::cachedPageBytes()
{
    Hold hold(*this);
    if (!m_connection)
        return 0;
    int current = 0;
    int highest = 0;
    sqlite3_db_status(m_connection->handle(), SQLITE_DBSTATUS_CACHE_USED, &current, &highest, 0);
    return current;
}

DatabaseQueue::Hold::Hold(DatabaseQueue &queue)
    : m_queue(queue)
{
    if (m_queue.m_owner.load() == std::this_thread::get_id())
        throw DatabaseAccessError("a database access cannot start inside another access of the same queue");
    if (isWindowThread()) {
        // Our own workers are waited for; another program's lock that one of them waits on is not.
        const SteadyClock::time_point start = SteadyClock::now();
        while (!m_queue.m_mutex.try_lock_for(std::chrono::milliseconds(2))) {
            if (m_queue.holderWaitsForAnotherProgram() && SteadyClock::now() - start >= busyTimeoutOfThisThread())
                throw SQLite::Exception("database is locked by another program", SQLITE_BUSY);
        }
    } else {
        m_queue.m_mutex.lock();
    }
    m_queue.m_owner.store(std::this_thread::get_id());
}

DatabaseQueue::Hold::~Hold()
{
    m_queue.m_owner.store(std::thread::id());
    m_queue.m_mutex.unlock();
}

void DatabaseQueue::begin(Mode mode)
{
    // Writes into the log go on through its open file after the store's folder was moved or its drive
    // went; a rollback journal, made by name, fails then. Refused as that failure is.
    int moved = 0;
    if (mode != Mode::read && sqlite3_file_control(m_connection->handle(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK
        && moved)
        throw SQLite::Exception("the database file has moved", SQLITE_READONLY_DBMOVED);
    switch (mode) {
    case Mode::read:
        m_connection->execute("BEGIN DEFERRED TRANSACTION");
        m_connection->setRefusesWrites(true);
        break;
    case Mode::write:
        m_writeLeavesItems = false;
        m_connection->execute("BEGIN IMMEDIATE TRANSACTION");
        break;
    case Mode::exclusive:
        m_writeLeavesItems = false;
        break;
    }
}

void DatabaseQueue::end(Mode mode)
{
    switch (mode) {
    case Mode::read:
        m_connection->setRefusesWrites(false);
        m_connection->execute("COMMIT TRANSACTION");
        break;
    case Mode::write:
    case Mode::exclusive:
        if (!m_writeLeavesItems)
            ++m_itemWrites;
        if (mode == Mode::write)
            m_connection->execute("COMMIT TRANSACTION");
        break;
    }
}

void DatabaseQueue::abort(Mode mode) noexcept
{
    m_connection->setRefusesWrites(false);
    // What it changed before it failed may have been committed in part (an exclusive access).
    if (mode != Mode::read)
        ++m_itemWrites;
    sqlite3 *handle = m_connection->handle();
    if (mode != Mode::exclusive && !sqlite3_get_autocommit(handle))
        sqlite3_exec(handle, "ROLLBACK TRANSACTION", nullptr, nullptr, nullptr);
}

} // namespace tallowmark
