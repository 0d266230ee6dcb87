#include "store/StoreRecoveryAction.h"

#include "store/DatabaseManager.h"
#include "store/MemoryChangeNotifier.h"
#include "store/TallowMarkDatabaseError.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

namespace tallowmark {

namespace {

// The store's own failures in the user's words; anything else as it describes itself.
QString describedError(const std::exception &error)
{
    if (const auto *store = dynamic_cast<const TallowMarkDatabaseError *>(&error))
        return store->errorDescription();
    return QString::fromUtf8(error.what());
}

} // namespace

StoreRecoveryAction::StoreRecoveryAction(DatabaseManager &database, MemoryChangeNotifier &changes, QObject *parent)
    : QObject(parent)
    , m_database(database)
    , m_changes(changes)
{
    connect(&m_database, &DatabaseManager::errorMessageChanged, this, [this] {
        // A store damaged again no longer stands recovered.
        if (m_database.isDamaged() && m_report && !m_failed)
            m_report.reset();
        emit changed();
    });
}

bool StoreRecoveryAction::isOffered() const
{
    return !m_running && m_database.isDamaged();
}

QString StoreRecoveryAction::recoveredSentence(qint64 rows, const QString &keptCopyPath)
{
    const QString kept = QFileInfo(keptCopyPath).fileName();
    return QCoreApplication::translate("Store", "Recovered %Ln records into a new database; the damaged one is kept as %1.",
                                       nullptr, int(rows))
        .arg(kept);
}

void StoreRecoveryAction::start()
{
    if (!isOffered())
        return;
    m_running = true;
    m_report.reset();
    emit changed();
    m_worker.run<DatabaseManager::Recovery>(
        [this] { return m_database.recover(); },
        {this, [this](StoreWorker::Outcome<DatabaseManager::Recovery> outcome) {
             m_running = false;
             if (outcome) {
                 m_failed = false;
                 m_report = recoveredSentence(outcome->recoveredRows, outcome->keptCopyPath);
                 m_changes.post(this);
             } else {
                 m_failed = true;
                 try {
                     std::rethrow_exception(outcome.error());
                 } catch (const std::exception &error) {
                     m_report = QCoreApplication::translate("Store", "Recovery failed: %1").arg(describedError(error));
                 } catch (...) {
                     m_report = QCoreApplication::translate("Store", "Recovery failed.");
                 }
             }
             emit changed();
             emit finished();
         }});
}

void StoreRecoveryAction::waitForDone()
{
    m_worker.waitForDone();
    QCoreApplication::sendPostedEvents();
}

} // namespace tallowmark

#include "moc_StoreRecoveryAction.cpp"
