#pragma once

#include "store/DatabaseManager.h"
#include "store/StoreWorker.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <chrono>
#include <exception>
#include <optional>
#include <stop_token>

namespace tallowmark {

class MemoryChangeNotifier;

// The "Recover" action the card and the dashboard offer beside a damaged store's sentence: one
// recovery at a time, on a worker, its progress and its outcome told in one sentence each. Main
// thread, but for stop().
class StoreRecoveryAction final : public QObject {
    Q_OBJECT

public:
    StoreRecoveryAction(DatabaseManager &database, MemoryChangeNotifier &changes, QObject *parent = nullptr);
    // A recovery still running is stopped and waited for: the damaged store stays as it was.
    ~StoreRecoveryAction() override;

    static inline const QString actionTitle = QStringLiteral("Recover");

    // The store is damaged and no recovery runs.
    bool isOffered() const;
    bool isRunning() const { return m_running; }
    // Starts a recovery; nothing when none is offered.
    void start();
    // Asks a running recovery to stop (the program quits): it ends soon, keeping nothing of the new
    // store and leaving the damaged one as it was, to be recovered at a later run. Any thread.
    void stop() { m_stop.request_stop(); }
    // How far the running recovery has come, in one sentence; nothing when none runs.
    const std::optional<QString> &progress() const { return m_progress; }
    // What the last recovery did, in one sentence, until the store is damaged again.
    const std::optional<QString> &report() const { return m_report; }
    // The recovery failed, or brought nothing back.
    bool reportIsFailure() const { return m_failed; }
    // Waits for a running recovery and delivers its outcome (tests).
    void waitForDone();

    // What came back and what could not, table by table.
    static QString recoveredSentence(const DatabaseManager::Recovery &recovery);
    // The step a recovery is at, and the records back so far.
    static QString progressSentence(const StoreRecovery::Progress &progress);
    // Why a recovery failed, in the user's words.
    static QString failureSentence(const std::exception_ptr &error);

signals:
    // The offer or the running state changed.
    void changed();
    // A recovery ended; report() says how.
    void finished();

private:
    DatabaseManager &m_database;
    MemoryChangeNotifier &m_changes;
    bool m_running = false;
    std::optional<QString> m_report;
    bool m_failed = false;
    // A new step is told at once, the rows of one step every few seconds: the card reads each
    // sentence out, and a count that changes many times a second can be neither read nor heard.
    class ProgressPace {
    public:
        static constexpr std::chrono::milliseconds shownFor{3000};
        bool due(const QString &step);

    private:
        QString m_step;
        QElapsedTimer m_told;
    };

    std::optional<QString> m_progress;
    ProgressPace m_progressPace;
    std::stop_source m_stop;
    StoreWorker m_worker;
};

} // namespace tallowmark
