#include "overlay/card/StoredContext.h"

#include "core/GuardedCompletion.h"
#include "overlay/card/CardErrorLine.h"
#include "overlay/card/CardLists.h"
#include "overlay/card/CardSupport.h"
#include "overlay/card/CardWindow.h"
#include "overlay/card/ContextLock.h"
#include "store/ContextRepository.h"
#include "store/ProjectRepository.h"
#include "store/RowId.h"
#include "store/SharedRead.h"
#include "store/StoreProblem.h"

#include <QCoreApplication>

#include <utility>

namespace tallowmark {

StoredContext::StoredContext(ContextRepository &contexts, ProjectRepository &projects, const ContextLock &lock,
                             CardLists &lists, CardErrorLine &errorLine, const CardWindow &window, QObject *parent)
    : QObject(parent)
    , m_contexts(contexts)
    , m_projects(projects)
    , m_lock(lock)
    , m_lists(lists)
    , m_errorLine(errorLine)
    , m_window(window)
{
    connect(&m_lists, &CardLists::storeBusy, this, &StoredContext::tryAgainWhenTheLockGoes);
}

StoredContext::~StoredContext() = default;

void StoredContext::setIconPath(const QString &contextId, const QString &iconPath)
{
    if (m_row && m_row->id == contextId)
        m_row->iconPath = iconPath;
}

void StoredContext::prepareForLockedContext()
{
    // An earlier preparation's writes come first, so they never land on the newer row; their outcome
    // no longer concerns the card.
    writePendingOpening();
    m_openingInFlight.reset();
    ++m_openingTurn;
    m_lists.resetPages();
    const ResolvedContext context = m_lock.visible();
    ContextRecord record;
    CardLists::SharedLists lists;
    std::optional<ContextRecord> rowRead;
    m_errorLine.setReadOnlyStoreMessage(std::nullopt);
    try {
        // Only read here: the row as it will be stored, or the new row it will be, and in the same
        // read the lists the card shows for it.
        record = m_contexts.expectedContext(context, newRowId(), [&](SharedRead &read, const ContextRecord &row) {
            rowRead = row;
            m_lists.readShared(read, row.id, lists);
        });
        m_row = record;
        m_errorLine.setMessage(std::nullopt);
    } catch (const std::exception &) {
        // The row was read: what failed is the lists', reported as a reload of them reports it.
        if (rowRead) {
            record = *rowRead;
            m_row = record;
            m_errorLine.setMessage(std::nullopt);
            lists.failure = std::current_exception();
        } else {
            failPreparation(std::current_exception());
            return;
        }
    }
    m_pendingOpening = PendingOpening{context, record.id};
    cardLog(QStringLiteral("resolved context key=") + context.contextKey + QStringLiteral(" databaseContextId=") + record.id);
    m_lists.load(record.id, true, std::move(lists));
    // An opening writes once the panel holds the keyboard (CardWindow::keyboardRequestAnswered); a
    // switch inside a shown card one turn later, after the new lists are drawn.
    if (m_window.presentationState() != OverlayPresentationState::opening)
        QMetaObject::invokeMethod(this, [this] { writePendingOpening(); }, Qt::QueuedConnection);
}

void StoredContext::failPreparation(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        m_row.reset();
        m_errorLine.setMessage(CardErrorLine::storageMessageFor(error));
        m_lists.clear();
        m_errorLine.setListsUnreadable(true);
        cardLog(QStringLiteral("storage unavailable error=") + errorText(error), TallowMarkDiagnosticsLevel::error);
        if (storeProblemOf(error) == StoreProblem::busy)
            tryAgainWhenTheLockGoes();
    }
}

void StoredContext::writePendingOpening()
{
    std::optional<PendingOpening> pending = std::exchange(m_pendingOpening, std::nullopt);
    if (!pending)
        return;
    // On the store's worker: the disk's syncs, and any wait for another program's lock, stay off the
    // thread that draws while the user types.
    m_openingInFlight = pending;
    const quint64 turn = ++m_openingTurn;
    ContextRepository &contexts = m_contexts;
    ProjectRepository *projects = pending->context.contextType == AppContextType::project ? &m_projects : nullptr;
    m_worker.run<ContextRecord>(
        [&contexts, projects, opening = *pending] {
            return contexts.recordOpening(opening.context, opening.expectedId, projects);
        },
        GuardedCompletion<StoreWorker::Outcome<ContextRecord>>(
            this, [this, turn](const StoreWorker::Outcome<ContextRecord> &outcome) {
                // A later preparation, or a save that made the writes itself, decides instead.
                if (turn != m_openingTurn || !m_openingInFlight)
                    return;
                const PendingOpening opening = *std::exchange(m_openingInFlight, std::nullopt);
                applyOpening(opening, outcome);
            }));
}

void StoredContext::finishOpeningNow()
{
    std::optional<PendingOpening> pending = std::exchange(m_pendingOpening, std::nullopt);
    if (!pending)
        pending = std::exchange(m_openingInFlight, std::nullopt);
    if (!pending)
        return;
    // Storing the same opening twice stores it once: the worker's copy, if it ran, found the row.
    ++m_openingTurn;
    StoreWorker::Outcome<ContextRecord> outcome;
    try {
        outcome = m_contexts.recordOpening(pending->context, pending->expectedId,
                                           pending->context.contextType == AppContextType::project ? &m_projects : nullptr);
    } catch (...) {
        outcome = std::unexpected(std::current_exception());
    }
    applyOpening(*pending, outcome);
}

void StoredContext::applyOpening(const PendingOpening &opening, const StoreWorker::Outcome<ContextRecord> &outcome)
{
    const ResolvedContext &context = opening.context;
    if (!outcome) {
        try {
            std::rethrow_exception(outcome.error());
        } catch (const std::exception &error) {
            cardLog(QStringLiteral("storage unavailable error=") + errorText(error));
            const StoreProblem problem = storeProblemOf(error);
            if (problem == StoreProblem::readOnly || problem == StoreProblem::readOnlyFile
                || problem == StoreProblem::newerVersion || problem == StoreProblem::damaged) {
                // A store that may only be read still shows what it holds for a context it knows.
                m_errorLine.setReadOnlyStoreMessage(CardErrorLine::storageMessageFor(error));
                m_errorLine.setMessage(m_errorLine.readOnlyStoreMessage());
                if (exists(context.contextKey))
                    return;
                // A context the store does not hold has no items.
                m_row.reset();
                m_lists.clear();
                m_errorLine.setListsUnreadable(false);
                return;
            }
            m_row.reset();
            m_errorLine.setMessage(CardErrorLine::storageMessageFor(error));
            m_lists.clear();
            m_errorLine.setListsUnreadable(true);
            if (problem == StoreProblem::busy)
                tryAgainWhenTheLockGoes();
            return;
        } catch (...) {
            cardLog(QStringLiteral("storage unavailable error=unknown"));
        }
        return;
    }
    const ContextRecord &record = *outcome;
    // Another writer may have stored the key in between: its row is the one to list.
    const bool otherRow = record.id != opening.expectedId;
    m_row = record;
    if (otherRow)
        reloadLists(true);
    if (context.contextType == AppContextType::browserDomain && context.browserURL && context.browserDomain)
        emit websiteContextStored(record, *context.browserURL, *context.browserDomain);
}

bool StoredContext::exists(const QString &contextKey)
{
    try {
        return m_contexts.storedContext(contextKey).has_value();
    } catch (const std::exception &) {
        return false;
    }
}

bool StoredContext::ensureReady()
{
    finishOpeningNow();
    if (m_row)
        return true;
    prepareForLockedContext();
    finishOpeningNow();
    return m_row.has_value();
}

void StoredContext::reloadLists(bool adjustQuickCardFrame)
{
    if (m_row)
        m_lists.reload(m_row->id, adjustQuickCardFrame);
}

void StoredContext::finishWork()
{
    m_worker.waitForDone();
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
}

void StoredContext::tryAgainWhenTheLockGoes()
{
    if (m_waitingForLockToGo)
        return;
    m_waitingForLockToGo = true;
    cardLog(QStringLiteral("store busy; waiting for the lock to go"));
    ContextRepository &contexts = m_contexts;
    m_worker.run<bool>(
        [&contexts] {
            contexts.waitUntilUnlocked();
            return true;
        },
        GuardedCompletion<StoreWorker::Outcome<bool>>(this, [this](const StoreWorker::Outcome<bool> &outcome) {
            m_waitingForLockToGo = false;
            // A hidden card tries at its next opening.
            if (!m_window.isOpen() && m_window.presentationState() != OverlayPresentationState::opening)
                return;
            if (!outcome) {
                bool stillBusy = false;
                try {
                    std::rethrow_exception(outcome.error());
                } catch (const std::exception &error) {
                    stillBusy = storeProblemOf(error) == StoreProblem::busy;
                } catch (...) {
                }
                if (stillBusy)
                    tryAgainWhenTheLockGoes();
                return;
            }
            cardLog(QStringLiteral("store tried again; the lock has gone"));
            prepareForLockedContext();
        }));
}

} // namespace tallowmark
