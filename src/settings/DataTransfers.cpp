#include "settings/DataTransfers.h"

#include "transfer/ExportService.h"
#include "transfer/ImportService.h"

namespace tallowmark {

ServiceDataTransfers::ServiceDataTransfers(ExportService &exportService, ImportService &importService)
    : m_exportService(exportService)
    , m_importService(importService)
{
}

void ServiceDataTransfers::exportJSONBackup(QObject *context, TransferProgressHandler progress,
                                            Completion<TallowMarkExportResult> completion)
{
    m_exportService.exportJSONBackup(context, std::move(progress), std::move(completion));
}

void ServiceDataTransfers::exportMarkdown(QObject *context, TransferProgressHandler progress,
                                          Completion<TallowMarkExportResult> completion)
{
    m_exportService.exportMarkdown(context, std::move(progress), std::move(completion));
}

void ServiceDataTransfers::importBackup(QObject *context, TransferProgressHandler progress,
                                        Completion<TallowMarkImportSummary> completion)
{
    m_importService.importBackup(context, std::move(progress), std::move(completion));
}

} // namespace tallowmark
