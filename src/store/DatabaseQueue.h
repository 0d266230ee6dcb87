#pragma once

#include "store/DatabaseConnection.h"
#include "store/StoreProblem.h"

#include <QString>

#include <SQLiteCpp/Exception.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>

namespace SQLite {
class Database;
}

namespace tallowmark {

// The one connection to the database file, shared by every thread. Each access holds the
// connection alone until it ends, so work queued by another thread waits its turn. An access
// started inside another access of the same queue throws DatabaseAccessError instead of waiting
// for itself. The connection is opened without SQLite's own locking: nothing may use it (or its
// handle) outside an access.
class DatabaseQueue final {
public:
    // How long an access waits for a lock another program holds on the file before it fails.
    static constexpr int busyTimeoutMilliseconds = 5000;
    // The same on the thread that draws the windows: about two frames, so that another program's
    // lock never freezes them. Such an access fails as busy; the window says so and tries again.
    static constexpr int windowThreadBusyTimeoutMilliseconds = 35;

    // Opens (creating when missing) the file and switches foreign-key enforcement on. Opening does
    // not read the file, so a file that is not a database fails at its first access, untouched.
    // Throws SQLite::Exception.
    explicit DatabaseQueue(const QString &path);
    // Opens an existing file that must never be written: every write access throws
    // TallowMarkDatabaseError with the reason and its problem before it touches the file.
    DatabaseQueue(const QString &path, QString readOnlyReason, StoreProblem problem);
    ~DatabaseQueue();
    DatabaseQueue(const DatabaseQueue &) = delete;
    DatabaseQueue &operator=(const DatabaseQueue &) = delete;

    // Whether the caller runs on the thread that draws the windows (the application's thread).
    static bool isWindowThread();

    // Once `stopped` is set, another program's lock is no longer waited for on any thread: an access
    // fails as busy at once. Set when the program ends, so that quitting never waits for that lock.
    // Given before the queue is shared with other threads.
    void setWaitsStopped(std::shared_ptr<const std::atomic<bool>> stopped) { m_waitsStopped = std::move(stopped); }

    // Called, on the thread of the access, the first time SQLite finds the file damaged. Given before
    // the queue is shared with other threads.
    void setDamageHandler(std::function<void()> handler) { m_damageHandler = std::move(handler); }
    // From the first damage found on, writes are refused: what is written into a damaged file may
    // land where no read finds it again, or spread the damage.
    bool isDamaged() const { return m_damaged.load(); }
    void markDamaged();

    const QString &path() const { return m_path; }
    bool isReadOnly() const { return m_readOnlyReason.has_value(); }
    // Throws what a write would throw on a store that may only be read; nothing otherwise.
    void refuseWriteWhenReadOnly() const;

    // Rows inserted, updated or deleted through this connection since it opened, by any thread (those
    // the statements named: not what triggers or foreign keys changed besides), and how many of them
    // their writers declared in place (see countInPlace).
    struct ChangeCounts {
        qint64 all = 0;
        qint64 inPlace = 0;
        friend bool operator==(const ChangeCounts &, const ChangeCounts &) = default;
    };
    // Both read in one turn, so no write falls between them. Any thread, outside an access.
    ChangeCounts changeCounts();

    // Inside a write: runs fn(db) and counts the rows it changes as in place, that is leaving every
    // item's context, kind and archive state as they were (an edited text, a pin, a renamed context).
    // Readers of per-context counts rely on it: only the rows counted here leave them unchanged.
    template <typename Fn>
    std::invoke_result_t<Fn, DatabaseConnection &> countInPlace(DatabaseConnection &db, Fn &&fn)
    {
        const qint64 before = totalChanges();
        const CountInPlaceOnExit count{*this, before};
        return fn(db);
    }

    // What a list read from the items (notes, attachments) depends on besides its statement and
    // arguments. Equal versions mean that no write of this queue that may have touched an item ended
    // between them, and that no other connection (another program) changed the file.
    struct ItemsVersion {
        quint64 queue = 0;
        quint64 itemWrites = 0;
        qint64 dataVersion = 0;
        friend bool operator==(const ItemsVersion &, const ItemsVersion &) = default;
    };
    // Inside an access of this queue.
    ItemsVersion itemsVersion(DatabaseConnection &db);
    // Inside a write: declares that it changes no item (only a context's or a project's own rows), so
    // lists read before it still hold after it. Any other write or exclusive access, committed or
    // not, counts as one that may have.
    void leavesItems(DatabaseConnection &) { m_writeLeavesItems = true; }

    // Runs fn(DatabaseConnection &) inside one deferred transaction, so every statement of the block
    // sees the same state. A statement that would write fails with SQLITE_READONLY before it runs.
    template <typename Fn>
    std::invoke_result_t<Fn, DatabaseConnection &> read(Fn &&fn)
    {
        return access(Mode::read, std::forward<Fn>(fn));
    }

    // Runs fn(DatabaseConnection &) inside one immediate write transaction: commits when fn
    // returns, rolls back and rethrows when it throws.
    template <typename Fn>
    std::invoke_result_t<Fn, DatabaseConnection &> write(Fn &&fn)
    {
        return access(Mode::write, std::forward<Fn>(fn));
    }

    // Exclusive access with no transaction around it, for work that manages its own (pragmas
    // that cannot change inside a transaction, the migrations).
    template <typename Fn>
    std::invoke_result_t<Fn, DatabaseConnection &> writeWithoutTransaction(Fn &&fn)
    {
        return access(Mode::exclusive, std::forward<Fn>(fn));
    }

    // Frees SQLite's cache of the file's pages (a long read leaves megabytes in it) and the statements
    // kept for reuse; the next read loads and prepares what it needs again. Waits for an access in
    // progress; false when another program holds the connection's thread back too long, and nothing
    // was freed.
    bool releaseCachedPages();
    // Bytes of the file's pages SQLite keeps in memory now.
    qint64 cachedPageBytes();

    // From the first write on, the file keeps a write-ahead log synced at each commit: a commit costs
    // one sync of the log instead of a journal's four, and survives a crash or a power cut as before.
    // Switching writes the file's header, so it waits for a write or the start-up check finding the
    // file whole, which a file this build may not write or has found damaged never gets. A reader on
    // another connection (the check's own) refuses the switch until it ends. The queue's closing folds the log in and gives the file
    // its rollback journal back, so a store not in use is a plain file (for an older build, a
    // read-only disk, a copy of the file alone). Where SQLite refuses (another program holds the
    // file), the rollback journal stays. Given before the queue is shared with other threads.
    void useWriteAheadLog() { m_wantsWriteAheadLog = true; }
    // Switches now, where useWriteAheadLog was given, rather than at the first write.
    void switchToWriteAheadLog();
    // What the closing does for a queue the program never closes (it lives until the process ends):
    // folds the log in and gives the file its rollback journal back; later writes keep to it. Does
    // nothing while an access is in progress or another program uses the file.
    void returnToRollbackJournal() noexcept;
    // Closes the connection of a damaged store before its file is replaced: the log and shared
    // memory beside it are left as they are, neither folded into the damaged file nor deleted by
    // name (by then the names may be the new file's). Every access after it fails as damaged.
    void closeDamaged();

private:
    enum class Mode { read, write, exclusive };

    // Adds the rows changed since `before` to the in-place count, also when the writer throws (the
    // rows changed before the throw are counted among all rows too).
    struct CountInPlaceOnExit {
        DatabaseQueue &queue;
        qint64 before;
        ~CountInPlaceOnExit() { queue.m_inPlaceChanges += queue.totalChanges() - before; }
    };

    class Hold {
    public:
        explicit Hold(DatabaseQueue &queue);
        ~Hold();

    private:
        DatabaseQueue &m_queue;
    };

    template <typename Fn>
    std::invoke_result_t<Fn, DatabaseConnection &> access(Mode mode, Fn &&fn)
    {
        if (mode != Mode::read)
            refuseWriteWhenReadOnly();
        Hold hold(*this);
        refuseAccessWhenClosed();
        if (mode == Mode::write)
            switchToWriteAheadLogOnce();
        try {
            begin(mode);
            if constexpr (std::is_void_v<std::invoke_result_t<Fn, DatabaseConnection &>>) {
                fn(*m_connection);
                end(mode);
            } else {
                auto result = fn(*m_connection);
                end(mode);
                return result;
            }
        } catch (const SQLite::Exception &error) {
            abort(mode);
            throwWhatFailed(error);
        } catch (...) {
            abort(mode);
            throw;
        }
    }

    // Rethrows SQLite's failure, in the store's words where it means the file is damaged or gone.
    [[noreturn]] void throwWhatFailed(const SQLite::Exception &error);
    void refuseAccessWhenClosed() const;
    void switchToWriteAheadLogOnce() noexcept;
    // Without waiting for another program: refused at once while another connection uses the file,
    // the log stays, and SQLite reads it.
    void leaveWriteAheadLog() noexcept;
    // Closes the connection; a damaged file is left unwritten, its log beside it.
    void closeConnection();
    qint64 totalChanges() const;
    // SQLite's wait for another program's lock, bounded by the calling thread's timeout.
    static int waitWhileBusy(void *queue, int attempt);
    // Whether the access holding the connection is waiting for another program's lock right now.
    bool holderWaitsForAnotherProgram() const;
    void begin(Mode mode);
    void end(Mode mode);
    void abort(Mode mode) noexcept;

    QString m_path;
    std::optional<QString> m_readOnlyReason;
    StoreProblem m_readOnlyProblem = StoreProblem::other;
    std::unique_ptr<SQLite::Database> m_database;
    std::unique_ptr<DatabaseConnection> m_connection;
    // The connection's count of changed rows when closeDamaged closed it.
    qint64 m_changesWhenClosed = 0;
    bool m_wantsWriteAheadLog = false;
    bool m_writeAheadLogTried = false;
    std::timed_mutex m_mutex;
    std::atomic<std::thread::id> m_owner;
    // When the holder last found the file locked by another program (steady clock, nanoseconds).
    std::atomic<qint64> m_lastBusyWait{0};
    std::shared_ptr<const std::atomic<bool>> m_waitsStopped;
    std::atomic<bool> m_damaged{false};
    std::function<void()> m_damageHandler;
    std::chrono::steady_clock::time_point m_busySince; // guarded by m_mutex
    qint64 m_inPlaceChanges = 0; // guarded by m_mutex
    const quint64 m_serial;
    quint64 m_itemWrites = 0; // guarded by m_mutex
    bool m_writeLeavesItems = false; // guarded by m_mutex
};

} // namespace tallowmark
