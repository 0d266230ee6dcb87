#pragma once

#include "platform/Clock.h"
#include "platform/FileDialogs.h"
#include "platform/FileManager.h"
#include "platform/Logger.h"
#include "transfer/TallowMarkExportResult.h"
#include "transfer/TransferWork.h"

#include <QString>

#include <functional>
#include <optional>

namespace tallowmark {

class DatabaseManager;

// Writes the whole store as a backup package or as a Markdown export at a place the user picks.
// The store is read once, the output built in a hidden staging folder beside the destination and
// put in place only when complete. Work runs on the transfer pool; progress steps and the
// outcome reach the main thread.
class ExportService final {
public:
    template <typename T>
    using Completion = std::function<void(TransferOutcome<T>)>;

    ExportService(DatabaseManager &databaseManager, FileManager &fileManager,
                  FileDialogs &fileDialogs = FileDialogs::standard(), const Clock &clock = Clock::system());

    // Main thread. Shows the save chooser; nothing (no error) when the user cancels.
    void exportJSONBackup(TransferProgressHandler progress,
                          Completion<std::optional<TallowMarkExportResult>> completion);
    void exportJSONBackup(const QString &destination, TransferProgressHandler progress,
                          Completion<TallowMarkExportResult> completion);

    void exportMarkdown(TransferProgressHandler progress, Completion<std::optional<TallowMarkExportResult>> completion);
    void exportMarkdown(const QString &destination, TransferProgressHandler progress,
                        Completion<TallowMarkExportResult> completion);

    // The exports themselves, on the calling thread (the workers run these). Throw on failure.
    TallowMarkExportResult exportJSONBackupSync(const QString &destination, const TransferProgressHandler &progress) const;
    TallowMarkExportResult exportMarkdownSync(const QString &destination, const TransferProgressHandler &progress) const;

    // The names the save chooser proposes for a date: "TallowMark Backup - yyyy-MM-dd.tallowmarkbackup"
    // and "TallowMark Markdown Export - yyyy-MM-dd".
    static QString proposedBackupName(const QDate &date);
    static QString proposedMarkdownName(const QDate &date);

private:
    DatabaseManager &m_databaseManager;
    FileManager &m_fileManager;
    FileDialogs &m_fileDialogs;
    const Clock &m_clock;
    Logger m_logger;
};

} // namespace tallowmark
