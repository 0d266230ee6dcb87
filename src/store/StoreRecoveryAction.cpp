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

// A table of the store in the user's words.
QString tableName(const QString &table)
{
    if (table == QLatin1String("notes"))
        return QCoreApplication::translate("Store", "Memories");
    if (table == QLatin1String("attachments"))
        return QCoreApplication::translate("Store", "Images");
    if (table == QLatin1String("contexts"))
        return QCoreApplication::translate("Store", "Contexts");
    if (table == QLatin1String("projects"))
        return QCoreApplication::translate("Store", "Projects");
    if (table == QLatin1String("context_project_links"))
        return QCoreApplication::translate("Store", "Project links");
    return table;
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

QString StoreRecoveryAction::recoveredSentence(const DatabaseManager::Recovery &recovery)
{
    const QString kept = QFileInfo(recovery.keptCopyPath).fileName();
    QStringList sentences{QCoreApplication::translate(
                              "Store", "Recovered %Ln records into a new database; the damaged one is kept as %1.", nullptr,
                              int(recovery.recoveredRows))
                              .arg(kept)};
    // Only the tables that lost rows are named, so the note stays short where all came back.
    const QLocale locale;
    for (const StoreRecovery::TableOutcome &table : recovery.tables) {
        if (table.lost > 0)
            sentences.append(QCoreApplication::translate("Store", "%1: %2 back, %3 could not be read.")
                                 .arg(tableName(table.table), locale.toString(table.recovered), locale.toString(table.lost)));
    }
    if (std::ranges::none_of(recovery.tables, [](const StoreRecovery::TableOutcome &table) { return table.lost > 0; }))
        sentences.append(QCoreApplication::translate("Store", "Every record found in the damaged database came back."));
    if (recovery.standIns > 0)
        sentences.append(QCoreApplication::translate(
            "Store", "%Ln stand-ins were made for lost items and contexts that kept records still refer to.", nullptr,
            int(recovery.standIns)));
    return sentences.join(QLatin1Char(' '));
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
                 m_report = recoveredSentence(*outcome);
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
