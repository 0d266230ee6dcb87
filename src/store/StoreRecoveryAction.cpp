#include "store/StoreRecoveryAction.h"

#include "store/DatabaseManager.h"
#include "store/MemoryChangeNotifier.h"
#include "store/StoreProblem.h"
#include "store/TallowMarkDatabaseError.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>

namespace tallowmark {

namespace {

// A failure the user can act on (a full disk) in the store's sentence; the store's own other
// failures in their words; anything else as it describes itself.
QString describedError(const std::exception &error)
{
    if (const std::optional<QString> sentence = storeProblemSentence(storeProblemOf(error)))
        return *sentence;
    if (const auto *store = dynamic_cast<const TallowMarkDatabaseError *>(&error))
        return store->message().value_or(store->errorDescription());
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

StoreRecoveryAction::~StoreRecoveryAction()
{
    stop();
    m_worker.waitForDone();
}

bool StoreRecoveryAction::isOffered() const
{
    return !m_running && m_database.isDamaged();
}

QString StoreRecoveryAction::recoveredSentence(const DatabaseManager::Recovery &recovery)
{
    const QString kept = QFileInfo(recovery.keptCopyPath).fileName();
    // Nothing back: the damaged file and the images are all there is, and both stay.
    QStringList sentences{
        recovery.recoveredRows == 0
            ? QCoreApplication::translate("Store", "No record could be read back; the damaged database and the images stay as "
                                                   "they were (kept as %1).")
                  .arg(kept)
            : QCoreApplication::translate("Store", "Recovered %Ln records into a new database; the damaged one is kept as %1.",
                                          nullptr, int(recovery.recoveredRows))
                  .arg(kept)};
    // Only the tables that lost rows are named, so the note stays short where all came back.
    const QLocale locale;
    for (const StoreRecovery::TableOutcome &table : recovery.tables) {
        if (table.lost > 0)
            sentences.append(QCoreApplication::translate("Store", "%1: %2 back, %3 could not be read.")
                                 .arg(tableName(table.table), locale.toString(table.recovered), locale.toString(table.lost)));
    }
    if (recovery.recoveredRows > 0
        && std::ranges::none_of(recovery.tables, [](const StoreRecovery::TableOutcome &table) { return table.lost > 0; }))
        sentences.append(QCoreApplication::translate("Store", "Every record found in the damaged database came back."));
    if (recovery.standIns > 0)
        sentences.append(QCoreApplication::translate(
            "Store", "%Ln stand-ins were made for lost items and contexts that kept records still refer to.", nullptr,
            int(recovery.standIns)));
    return sentences.join(QLatin1Char(' '));
}

QString StoreRecoveryAction::progressSentence(const StoreRecovery::Progress &progress)
{
    const QLocale locale;
    if (!progress.table.isEmpty())
        return QCoreApplication::translate("Store", "Recovering %1 (table %2 of %3): %4 records back so far.")
            .arg(tableName(progress.table), locale.toString(progress.tableNumber), locale.toString(progress.tableCount),
                 locale.toString(progress.rows));
    const qint64 percent = progress.pageCount > 0 ? progress.pagesRead * 100 / progress.pageCount : 0;
    return QCoreApplication::translate("Store", "Recovering: looking through the damaged pages (%1 %): %2 records back so far.")
        .arg(locale.toString(percent), locale.toString(progress.rows));
}

QString StoreRecoveryAction::failureSentence(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const StoreRecovery::Stopped &) {
        return QCoreApplication::translate("Store", "Recovery stopped; the damaged database is as it was.");
    } catch (const std::exception &failure) {
        return QCoreApplication::translate("Store", "Recovery failed: %1").arg(describedError(failure));
    } catch (...) {
    }
    return QCoreApplication::translate("Store", "Recovery failed.");
}

bool StoreRecoveryAction::ProgressPace::due(const QString &step)
{
    if (step == m_step && m_told.isValid() && m_told.elapsed() < shownFor.count())
        return false;
    m_step = step;
    m_told.start();
    return true;
}

void StoreRecoveryAction::start()
{
    if (!isOffered())
        return;
    m_running = true;
    m_report.reset();
    m_progress = QCoreApplication::translate("Store", "Recovering the damaged database…");
    m_progressPace = {};
    emit changed();
    const QPointer<StoreRecoveryAction> self(this);
    const auto progressed = [self](const StoreRecovery::Progress &progress) {
        // Told from the worker: the sentence is made where it is shown.
        QMetaObject::invokeMethod(
            self.data(),
            [self, progress] {
                if (!self || !self->m_running || !self->m_progressPace.due(progress.table))
                    return;
                self->m_progress = progressSentence(progress);
                emit self->changed();
            },
            Qt::QueuedConnection);
    };
    m_worker.run<DatabaseManager::Recovery>(
        [this, progressed, stop = m_stop.get_token()] { return m_database.recover(progressed, stop); },
        {this, [this](StoreWorker::Outcome<DatabaseManager::Recovery> outcome) {
             m_running = false;
             m_progress.reset();
             // Nothing back is told as a failure is: the user must see that the store is empty now.
             m_failed = !outcome || outcome->recoveredRows == 0;
             if (outcome) {
                 m_report = recoveredSentence(*outcome);
                 m_changes.post(this);
             } else {
                 m_report = failureSentence(outcome.error());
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
