#pragma once

#include "platform/Clock.h"
#include "platform/FileManager.h"
#include "platform/Logger.h"
#include "store/DatabaseQueue.h"
#include "store/StoreProblem.h"
#include "store/StoreRecovery.h"
#include "store/TallowMarkDiagnostics.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>

namespace tallowmark {

// Owner of the one database connection. The constructor opens it and ends in one of three states:
// available (queue present, no error message), read-only (queue present, every write refused with
// the reason in the error message: the file cannot be written, or a newer TallowMark wrote it) or
// unavailable (no queue, error message set). An unavailable or read-only store is opened again by
// requireQueueOpeningAgain(), so a lock or a full disk that has passed does not last until a restart.
// Every accessor may be called from any thread.
class DatabaseManager final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY errorMessageChanged)

public:
    // The process's instance, opened in the user's application-support folder on first use.
    static DatabaseManager &shared();

    // Opens the store inside the application-support folder that the file manager resolves. The
    // clock dates what the migrations write. Both must outlive the manager.
    DatabaseManager(FileManager &fileManager, const Clock &clock, QObject *parent = nullptr);
    // For tests and tools: application-support base folder given as a path.
    DatabaseManager(const QString &applicationSupportBase, const Clock &clock, QObject *parent = nullptr);
    ~DatabaseManager() override;

    // Absent after a failed opening or migration.
    std::shared_ptr<DatabaseQueue> queue() const;
    std::optional<QString> errorMessage() const;
    // Path of "tallowmark.sqlite"; set once the folder exists, before the file is opened.
    std::optional<QString> databaseURL() const;
    // Why the last opening failed or left the store read-only; nothing while it is fully available.
    std::optional<StoreProblem> problem() const;
    const Logger &logger() const { return m_logger; }

    // The queue, or TallowMarkDatabaseError::unavailable with the error message when it is absent.
    // Every store operation starts here.
    std::shared_ptr<DatabaseQueue> requireQueue() const;
    // The same after one more attempt to open a store that is unavailable or read-only. Called where
    // the user starts storing (the card's opening and its saves), never in a loop.
    // On the thread that draws, an opening that another thread is making is not waited for: the
    // store's state before it is reported.
    std::shared_ptr<DatabaseQueue> requireQueueOpeningAgain();
    // Off the thread that draws: returns once another program's lock on the file has gone (the
    // store opened again when the lock kept it closed), or throws what still fails, busy included
    // after the worker's wait.
    void waitUntilUnlocked();
    // From now on no access waits for another program's lock, on any thread: it fails as busy at once.
    // Called as the program ends, so that quitting never waits for that lock. Any thread.
    void stopWaitingForOtherPrograms() { m_waitsStopped->store(true); }
    // At quit: the store's log is folded in, so the file alone holds every save while the program
    // is not running (see DatabaseQueue::useWriteAheadLog).
    void returnToRollbackJournal()
    {
        if (const std::shared_ptr<DatabaseQueue> current = queue())
            current->returnToRollbackJournal();
    }
    bool waitsStopped() const { return m_waitsStopped->load(); }

    // Damage. Found by SQLite's own check of the whole file (checkForDamage) or by any access that
    // SQLite fails as damaged: from then on nothing is written to the file, it is not opened again,
    // and a copy of it is kept beside it as "tallowmark.sqlite.damaged-<date>" (on a worker).
    bool isDamaged() const { return problem() == StoreProblem::damaged; }
    // Off the thread that draws: SQLite's quick check of the file on a connection of its own, so the
    // windows' reads go on meanwhile. Nothing when no store is open or the file cannot be checked now;
    // `stopped` ends it early (the program's quit). Whether it ran to its end.
    bool checkForDamage(const std::function<bool()> &stopped = {});
    // Off the thread that draws: damage found at an earlier run is known again without a check when
    // the copy kept aside then holds the very bytes the store holds now (a store found damaged is
    // never written, a Recover stopped by quitting leaves it so).
    void recallKeptDamage();
    // Path of the copy kept aside, once it is made.
    std::optional<QString> damagedCopyPath() const;
    struct Recovery {
        qint64 recoveredRows = 0;
        QString keptCopyPath;
        // Table by table, what came back and what could not.
        QList<StoreRecovery::TableOutcome> tables;
        qint64 standIns = 0;
    };
    // Off the thread that draws, on a damaged store: builds a new store from every row that can be
    // read, keeps the damaged file aside (nothing is deleted; the images stay where they are),
    // puts the new one in its place and opens it. `progressed` hears how far it has come (on this
    // thread). Throws when the store is not damaged, when no copy could be kept, when the new file
    // could not be written (a full disk) or when a stop was asked (StoreRecovery::Stopped): the
    // damaged store then stays as it was, and nothing of the new one is left.
    Recovery recover(const std::function<void(const StoreRecovery::Progress &)> &progressed = {},
                     const std::stop_token &stop = {});
    // Waits for the copy of a damaged file to be made.
    void waitForDamagedCopy() { m_worker.waitForDone(); }

signals:
    void errorMessageChanged();

private:
    QString errorMessageText() const { return errorMessage().value_or(QString()); }
    void open();
    std::shared_ptr<DatabaseQueue> openQueue(const QString &path, std::optional<StoreProblem> &problem);
    void log(const QString &message, TallowMarkDiagnosticsLevel level = TallowMarkDiagnosticsLevel::verbose) const;
    void markDamaged(const QString &reason);
    // Copies the damaged file aside once (a copy kept by an earlier start of the same damaged file
    // serves again); the copy's path, nothing when it could not be made.
    std::optional<QString> keepDamagedCopy();

    FileManager &m_fileManager;
    std::unique_ptr<FileManager> m_ownedFileManager;
    const Clock &m_clock;
    std::mutex m_openingMutex;
    mutable std::mutex m_stateMutex;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_databaseURL;
    std::optional<StoreProblem> m_problem;
    std::shared_ptr<DatabaseQueue> m_queue;
    std::mutex m_copyMutex;
    std::optional<QString> m_damagedCopyPath; // guarded by m_stateMutex
    const std::shared_ptr<std::atomic<bool>> m_waitsStopped = std::make_shared<std::atomic<bool>>(false);
    Logger m_logger;
    // Copies a damaged file aside off the thread that draws; ended (and waited for) first.
    QThreadPool m_worker;
};

} // namespace tallowmark
