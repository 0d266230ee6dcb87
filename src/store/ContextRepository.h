#pragma once

#include "core/AppContextType.h"
#include "core/ResolvedContext.h"
#include "platform/Clock.h"
#include "platform/Logger.h"
#include "store/ContextRecord.h"
#include "store/DatabaseManager.h"
#include "store/ProjectRepository.h"
#include "store/SharedRead.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace tallowmark {

// Stored contexts: turns a captured context into its row and keeps the row's descriptive columns
// in step with later captures, without overwriting a title the user chose. Every operation is one
// read or one write of the manager's queue and throws TallowMarkDatabaseError::unavailable while
// the store is unavailable; database errors pass through unchanged.
class ContextRepository final {
public:
    ContextRepository(DatabaseManager &databaseManager, const Clock &clock);

    // Opens the store again first when it is unavailable or read-only (DatabaseManager).
    ContextRecord getOrCreateContext(const ResolvedContext &context);
    // The row getOrCreateContext would store now, read without writing: the stored row refreshed
    // from the capture, or a new row with `newId`.
    // Opens the store again first, as getOrCreateContext does: the card's opening starts here.
    ContextRecord expectedContext(const ResolvedContext &context, const QString &newId);
    // The same, with `alsoRead(read, row)` called in the same read of the store: what the caller
    // reads for the row (the card's lists) sees the state the row was read in, in one transaction.
    // What alsoRead throws ends the read and reaches the caller.
    ContextRecord expectedContext(const ResolvedContext &context, const QString &newId,
                                  const std::function<void(SharedRead &read, const ContextRecord &row)> &alsoRead);
    // What an opening of the quick card stores, in one write transaction: getOrCreateContext (a new
    // row gets `newId`), updateLastSeen, and with `projects` the context's project by its display
    // title and the link between them. Returns the stored row.
    ContextRecord recordOpening(const ResolvedContext &context, const QString &newId, ProjectRepository *projects);
    // The stored row of a key, read only: what a read-only store can still show.
    std::optional<ContextRecord> storedContext(const QString &contextKey);
    void updateIconPath(const QString &contextId, const QString &iconPath);
    void updateLastSeen(const QString &contextId);
    // A title blank after trimming changes nothing and throws nothing.
    void renameContext(const QString &contextId, const QString &title);
    // Off the thread that draws: returns once another program's lock has gone (DatabaseManager).
    void waitUntilUnlocked() { m_databaseManager.waitUntilUnlocked(); }
    // Most recently seen first (else most recently updated).
    std::vector<ContextRecord> listContexts();
    // The stored rows of the ids, in listContexts' order; an id without a row is left out.
    std::vector<ContextRecord> contextsWithIds(const QStringList &ids);

    // The word a context type is stored as ("browser_domain", not "browserDomain").
    static QString storedTypeWord(AppContextType type);

private:
    struct StoredContext {
        ContextRecord record;
        bool created = false;
    };
    // Looks the row up by key, then updates it in place or inserts it with `newId`.
    static StoredContext getOrCreateContext(DatabaseConnection &db, const ResolvedContext &context,
                                            const QDateTime &now, const QString &newId);
    // The stored row as a capture refreshes it, or a new row of the capture.
    // The row of the key, else the row an app's former key names (an app known by its program's
    // name before its desktop id was read), given the new key; nothing when neither is stored.
    // `carriedOver` tells which of the two it is.
    static std::optional<ContextRecord> storedRow(DatabaseConnection &db, const ResolvedContext &context,
                                                  bool *carriedOver = nullptr);
    static ContextRecord refreshed(const std::optional<ContextRecord> &stored, const ResolvedContext &context,
                                   const QDateTime &now, const QString &newId);
    static void updateLastSeen(DatabaseConnection &db, const QString &contextId, const QDateTime &now);
    void logStored(const StoredContext &context) const;

    DatabaseManager &m_databaseManager;
    const Clock &m_clock;
    Logger m_logger;
};

} // namespace tallowmark
