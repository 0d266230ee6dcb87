#pragma once

#include "platform/FileDialogs.h"
#include "platform/FileManager.h"
#include "platform/Logger.h"
#include "transfer/TallowMarkImportSummary.h"
#include "transfer/TransferWork.h"

#include <QString>

#include <functional>
#include <optional>

namespace tallowmark {

class DatabaseManager;

// Merges a backup package into the store without changing anything already there: stored rows
// are matched and skipped, the rest inserted in one write transaction, and the package's images
// copied into the application-support folder. A failure rolls everything back and removes every
// copied file. A package is outside input: only plain names inside it are read, and paths of
// this machine (icons, favicons) are not taken in.
class ImportService final {
public:
    template <typename T>
    using Completion = std::function<void(TransferOutcome<T>)>;

    // The service must outlive every import it starts.
    ImportService(DatabaseManager &databaseManager, FileManager &fileManager,
                  FileDialogs &fileDialogs = FileDialogs::standard());

    // Main thread. Shows the open chooser; nothing (no error, no step) when the user cancels.
    void importBackup(TransferProgressHandler progress, Completion<std::optional<TallowMarkImportSummary>> completion);
    void importBackup(const QString &source, TransferProgressHandler progress,
                      Completion<TallowMarkImportSummary> completion);

    // The import itself, on the calling thread (the worker runs this). Throws on failure.
    TallowMarkImportSummary importBackupSync(const QString &source, const TransferProgressHandler &progress) const;

    // The package folder: an existing folder with a "data.json" file directly inside; else throws
    // TallowMarkImportError::invalidBackupBundle.
    static QString backupRoot(const QString &source);

private:
    DatabaseManager &m_databaseManager;
    FileManager &m_fileManager;
    FileDialogs &m_fileDialogs;
    Logger m_logger;
};

} // namespace tallowmark
