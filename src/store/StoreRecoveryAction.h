#pragma once

#include "store/DatabaseManager.h"
#include "store/StoreWorker.h"

#include <QObject>
#include <QString>

#include <optional>

namespace tallowmark {

class MemoryChangeNotifier;

// The "Recover" action the card and the dashboard offer beside a damaged store's sentence: one
// recovery at a time, on a worker, its outcome told in one sentence. Main thread.
class StoreRecoveryAction final : public QObject {
    Q_OBJECT

public:
    StoreRecoveryAction(DatabaseManager &database, MemoryChangeNotifier &changes, QObject *parent = nullptr);

    static inline const QString actionTitle = QStringLiteral("Recover");

    // The store is damaged and no recovery runs.
    bool isOffered() const;
    bool isRunning() const { return m_running; }
    // Starts a recovery; nothing when none is offered.
    void start();
    // What the last recovery did, in one sentence, until the store is damaged again.
    const std::optional<QString> &report() const { return m_report; }
    bool reportIsFailure() const { return m_failed; }
    // Waits for a running recovery and delivers its outcome (tests).
    void waitForDone();

    // What came back and what could not, table by table.
    static QString recoveredSentence(const DatabaseManager::Recovery &recovery);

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
    StoreWorker m_worker;
};

} // namespace tallowmark
