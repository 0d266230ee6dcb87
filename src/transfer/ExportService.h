#pragma once

#include "platform/Clock.h"
#include "platform/FileDialogs.h"
#include "platform/FileManager.h"
#include "platform/Logger.h"
#include "transfer/TallowMarkExportResult.h"
#include "transfer/TransferPool.h"
#include "transfer/TransferWork.h"

#include <QString>

#include <functional>
#include <optional>
#include <stop_token>

namespace tallowmark {

class DatabaseManager;

// Writes the whole store as a backup package or as a Markdown export at a place the user picks.
// The store is read once, the output built in a hidden staging folder beside the destination and
// put in place only when complete. Work runs on the transfer pool; progress steps and the
// outcome reach the main thread, and are dropped once the context object is gone. The work keeps
// its own copy of the service, so the service may go before its work ends; the collaborators must
// outlive the pool.
class ExportService final {
public:
    template <typename T>
    using Completion = std::function<void(TransferOutcome<T>)>;

    ExportService(DatabaseManager &databaseManager, FileManager &fileManager, FileDialogs &fileDialogs,
                  TransferPool &pool, const Clock &clock);

    // Main thread. Shows the save chooser; nothing (no error) when the user cancels.
    void exportJSONBackup(QObject *context, TransferProgressHandler progress,
                          Completion<std::optional<TallowMarkExportResult>> completion);
    void exportJSONBackup(const QString &destination, QObject *context, TransferProgressHandler progress,
                          Completion<TallowMarkExportResult> completion);

    void exportMarkdown(QObject *context, TransferProgressHandler progress,
                        Completion<std::optional<TallowMarkExportResult>> completion);
    void exportMarkdown(const QString &destination, QObject *context, TransferProgressHandler progress,
                        Completion<TallowMarkExportResult> completion);

    // The exports themselves, on the calling thread (the workers run these), with progress on that
    // thread too. Throw on failure, and TransferCancelled once `stop` asks for it.
    TallowMarkExportResult exportJSONBackupSync(const QString &destination, const TransferProgressHandler &progress,
                                                const std::stop_token &stop = {}) const;
    TallowMarkExportResult exportMarkdownSync(const QString &destination, const TransferProgressHandler &progress,
                                              const std::stop_token &stop = {}) const;

    // The names the save chooser proposes for a date: "TallowMark Backup - yyyy-MM-dd.tallowmarkbackup"
    // and "TallowMark Markdown Export - yyyy-MM-dd".
    static QString proposedBackupName(const QDate &date);
    static QString proposedMarkdownName(const QDate &date);

private:
    DatabaseManager &m_databaseManager;
    FileManager &m_fileManager;
    FileDialogs &m_fileDialogs;
    TransferPool &m_pool;
    const Clock &m_clock;
    Logger m_logger;
};

} // namespace tallowmark
