#pragma once

#include "transfer/TallowMarkExportResult.h"
#include "transfer/TallowMarkImportSummary.h"
#include "transfer/TransferWork.h"

#include <functional>
#include <optional>

class QObject;

namespace tallowmark {

class ExportService;
class ImportService;

// The three transfers the settings store starts. Each asks the user for a place first and gives
// nothing (no error, no step) when the user cancels; otherwise it runs on a worker and hands its
// steps and then its outcome to the main thread, dropped once `context` is gone.
class DataTransfers {
public:
    template <typename T>
    using Completion = std::function<void(TransferOutcome<std::optional<T>>)>;

    virtual ~DataTransfers() = default;

    virtual void exportJSONBackup(QObject *context, TransferProgressHandler progress,
                                  Completion<TallowMarkExportResult> completion) = 0;
    virtual void exportMarkdown(QObject *context, TransferProgressHandler progress,
                                Completion<TallowMarkExportResult> completion) = 0;
    virtual void importBackup(QObject *context, TransferProgressHandler progress,
                              Completion<TallowMarkImportSummary> completion) = 0;
};

// The transfers of the export and import services.
class ServiceDataTransfers final : public DataTransfers {
public:
    ServiceDataTransfers(ExportService &exportService, ImportService &importService);

    void exportJSONBackup(QObject *context, TransferProgressHandler progress,
                          Completion<TallowMarkExportResult> completion) override;
    void exportMarkdown(QObject *context, TransferProgressHandler progress,
                        Completion<TallowMarkExportResult> completion) override;
    void importBackup(QObject *context, TransferProgressHandler progress,
                      Completion<TallowMarkImportSummary> completion) override;

private:
    ExportService &m_exportService;
    ImportService &m_importService;
};

} // namespace tallowmark
