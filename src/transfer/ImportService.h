#pragma once

#include "platform/FileDialogs.h"
#include "platform/FileManager.h"
#include "platform/Logger.h"
#include "transfer/TallowMarkImportSummary.h"
#include "transfer/TransferPool.h"
#include "transfer/TransferWork.h"

#include <QString>

#include <functional>
#include <optional>
#include <stop_token>

namespace tallowmark {

class DatabaseManager;

// Merges a backup package into the store without changing anything already there: stored rows
// are matched and skipped, the rest inserted in one write transaction, and the package's images
// taken into the application-support folder. The images are copied before the transaction
// (ImportStaging), so the store stays free for other readers and writers while they copy, and
// moved into place after it commits. A failure rolls everything back and leaves no copied file.
// A package is outside input: only plain names inside it are read, each of its files is taken in
// once, and paths of this machine (icons, favicons) are not taken in.
class ImportService final {
public:
    template <typename T>
    using Completion = std::function<void(TransferOutcome<T>)>;

    // The work keeps its own copy of the service, so the service may go before its work ends; the
    // collaborators must outlive the pool.
    ImportService(DatabaseManager &databaseManager, FileManager &fileManager, FileDialogs &fileDialogs,
                  TransferPool &pool);

    // Main thread. Shows the open chooser; nothing (no error, no step) when the user cancels.
    // Progress and outcome reach the main thread, and are dropped once the context object is gone.
    void importBackup(QObject *context, TransferProgressHandler progress,
                      Completion<std::optional<TallowMarkImportSummary>> completion);
    void importBackup(const QString &source, QObject *context, TransferProgressHandler progress,
                      Completion<TallowMarkImportSummary> completion);

    // The import itself, on the calling thread (the worker runs this), with progress on that thread
    // too. Throws on failure, and TransferCancelled once `stop` asks for it; either way the store
    // and the data folder are as they were.
    TallowMarkImportSummary importBackupSync(const QString &source, const TransferProgressHandler &progress,
                                             const std::stop_token &stop = {}) const;

    // Sweeps what an import that never finished (the program ended mid-way) left in the data folder.
    // Imports do it themselves before they start; at start-up it frees the space sooner. Throws as
    // the store and the folder resolution do.
    void removeLeftoversOfUnfinishedImports() const;

    // The package folder: an existing folder with a "data.json" file directly inside; else throws
    // TallowMarkImportError::invalidBackupBundle.
    static QString backupRoot(const QString &source);

private:
    DatabaseManager &m_databaseManager;
    FileManager &m_fileManager;
    FileDialogs &m_fileDialogs;
    TransferPool &m_pool;
    Logger m_logger;
};

} // namespace tallowmark
