#pragma once

#include "core/ResolvedContext.h"
#include "store/ContextRecord.h"
#include "store/StoreWorker.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <exception>
#include <optional>

namespace tallowmark {

class CardErrorLine;
class CardLists;
class CardWindow;
class ContextLock;
class ContextRepository;
class ProjectRepository;

// The locked context's row in the store. Each opening reads it (with the lists, in one read) before
// the card shows, and writes it (its last-seen time, a project's row and link) once the card holds the
// keyboard, on the store's worker, so no wait for the disk lies between the key press and the card. A
// store another program holds locked is waited out on the worker, and the card tried again.
class StoredContext final : public QObject {
    Q_OBJECT

public:
    StoredContext(ContextRepository &contexts, ProjectRepository &projects, const ContextLock &lock, CardLists &lists,
                  CardErrorLine &errorLine, const CardWindow &window, QObject *parent = nullptr);
    ~StoredContext() override;

    const std::optional<ContextRecord> &row() const { return m_row; }
    // A hide: the card has no stored context until its next opening.
    void forget() { m_row.reset(); }
    void setIconPath(const QString &contextId, const QString &iconPath);

    // Reads the row of the locked context and its lists; a read that failed says why on the card.
    void prepareForLockedContext();
    // The writes of the last preparation, in one transaction on the store's worker; nothing when they
    // were written already.
    void writePendingOpening();
    // A save needs the context's row now: the opening's writes are made here when the worker has not
    // made them yet. Whether the row is there.
    bool ensureReady();
    // Reloads the lists of the stored context, if there is one.
    void reloadLists(bool adjustQuickCardFrame);

    // The one thread of the card's store work that need not finish before the next frame.
    StoreWorker &worker() { return m_worker; }
    // Waits until the worker has run the writes given to it and hands their outcomes on now.
    void finishWork();

signals:
    // A website context's row was written: its icon may need repair.
    void websiteContextStored(const ContextRecord &record, const QUrl &url, const QString &domain);

private:
    struct PendingOpening {
        ResolvedContext context;
        QString expectedId;
    };
    // A preparation that could not read the context's row: the card says why and lists nothing.
    void failPreparation(const std::exception_ptr &failure);
    // The same writes made now, on this thread, when the worker has not made them yet.
    void finishOpeningNow();
    void applyOpening(const PendingOpening &opening, const StoreWorker::Outcome<ContextRecord> &outcome);
    bool exists(const QString &contextKey);
    // Waits on the worker for another program's lock to go, then prepares the shown card's store
    // again. Once at a time.
    void tryAgainWhenTheLockGoes();

    ContextRepository &m_contexts;
    ProjectRepository &m_projects;
    const ContextLock &m_lock;
    CardLists &m_lists;
    CardErrorLine &m_errorLine;
    const CardWindow &m_window;
    std::optional<ContextRecord> m_row;
    // The context a preparation read but has not written yet.
    std::optional<PendingOpening> m_pendingOpening;
    // Given to the worker, its outcome not yet seen; each preparation and each write made here takes a
    // new turn, and a late outcome of an older turn is dropped.
    std::optional<PendingOpening> m_openingInFlight;
    quint64 m_openingTurn = 0;
    bool m_waitingForLockToGo = false;
    // Its end waits for the writes given to it, which use the repositories only.
    StoreWorker m_worker;
};

} // namespace tallowmark
