#include "transfer/ImportService.h"

#include "store/AttachmentRecord.h"
#include "store/DatabaseManager.h"
#include "store/TallowMarkDiagnostics.h"
#include "store/TallowMarkReleaseConfiguration.h"
#include "transfer/BackupDocumentFile.h"
#include "transfer/BackupPackagePaths.h"
#include "transfer/BackupPackageType.h"
#include "transfer/TallowMarkExportBundle.h"
#include "transfer/TallowMarkImportError.h"
#include "transfer/TransferDestination.h"
#include "transfer/TransferFileNames.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace tallowmark {

namespace {

const QString logPrefix = QStringLiteral("[TallowMarkImport]");

QString remapped(const QHash<QString, QString> &map, const QString &id)
{
    return map.value(id, id);
}

std::optional<QString> existingProjectID(const ProjectRecord &project, DatabaseConnection &db)
{
    if (auto id = db.fetchText("SELECT id FROM projects WHERE id = ?", {project.id}))
        return id;
    return db.fetchText("SELECT id FROM projects WHERE normalized_name = ?", {project.normalizedName});
}

std::optional<QString> existingContextID(const ContextRecord &context, DatabaseConnection &db)
{
    if (auto id = db.fetchText("SELECT id FROM contexts WHERE id = ?", {context.id}))
        return id;
    return db.fetchText("SELECT id FROM contexts WHERE key = ?", {context.key});
}

// Copies one file of the package into a folder of ours under a name not yet taken there.
QString copyIntoFolder(const QString &source, const QString &folder, const FileManager &fileManager,
                       QStringList &copiedFiles)
{
    const QString destination =
        TransferFileNames::uniqueDestinationPath(TransferFileNames::lastPathComponent(source), folder, fileManager);
    fileManager.copyItem(source, destination);
    copiedFiles.append(destination);
    return destination;
}

} // namespace

ImportService::ImportService(DatabaseManager &databaseManager, FileManager &fileManager, FileDialogs &fileDialogs)
    : m_databaseManager(databaseManager)
    , m_fileManager(fileManager)
    , m_fileDialogs(fileDialogs)
    , m_logger(QStringLiteral("Import"))
{
}

void ImportService::importBackup(TransferProgressHandler progress,
                                 Completion<std::optional<TallowMarkImportSummary>> completion)
{
    QStringList extensions;
    for (const BackupPackageType *type :
         {&BackupPackageType::tallowmarkBackupPackage(), &BackupPackageType::preRenameBackupPackage()}) {
        if (!type->extension.isEmpty())
            extensions.append(type->extension);
    }
    const FileDialogs::OpenRequest request{QStringLiteral("Import TallowMark Backup"), true, true, false, extensions};
    const std::optional<QString> source = m_fileDialogs.chooseItemToOpen(request);
    if (!source) {
        if (completion)
            completion(std::optional<TallowMarkImportSummary>());
        return;
    }
    importBackup(*source, std::move(progress),
                 [completion = std::move(completion)](TransferOutcome<TallowMarkImportSummary> outcome) {
                     if (!completion)
                         return;
                     if (outcome)
                         completion(std::optional<TallowMarkImportSummary>(*outcome));
                     else
                         completion(std::unexpected(outcome.error()));
                 });
}

void ImportService::importBackup(const QString &source, TransferProgressHandler progress,
                                 Completion<TallowMarkImportSummary> completion)
{
    TransferWork::run<TallowMarkImportSummary>(
        [this, source, progress = std::move(progress)] { return importBackupSync(source, progress); },
        std::move(completion));
}

QString ImportService::backupRoot(const QString &source)
{
    const QFileInfo root(source);
    const QFileInfo document(root.absoluteFilePath() + QLatin1Char('/') + QLatin1String(BackupPackagePaths::documentName));
    // The document is read through no link: a package names nothing outside itself.
    if (source.isEmpty() || !root.isDir() || !document.exists() || document.isSymLink())
        throw TallowMarkImportError::invalidBackupBundle();
    return root.absoluteFilePath();
}

TallowMarkImportSummary ImportService::importBackupSync(const QString &source,
                                                        const TransferProgressHandler &progress) const
{
    const QString root = backupRoot(source);
    const QByteArray data =
        BackupDocumentFile::read(root + QLatin1Char('/') + QLatin1String(BackupPackagePaths::documentName));
    TallowMarkExportBundle bundle = TallowMarkExportBundle::decoded(data);

    const qint64 total = static_cast<qint64>(bundle.projects.size() + bundle.contexts.size() + bundle.notes.size()
                                             + bundle.attachments.size() + bundle.contextProjectLinks.size());
    const qint64 stepTotal = std::max<qint64>(1, total);
    TallowMarkDiagnostics::log(QStringLiteral("import started source=%1 contexts=%2 items=%3 attachments=%4")
                                   .arg(root)
                                   .arg(bundle.contexts.size())
                                   .arg(bundle.notes.size())
                                   .arg(bundle.attachments.size()),
                               logPrefix, m_logger);
    const QString title = QStringLiteral("Importing backup");
    qint64 completed = 0;
    const auto step = [&](const QString &detail) {
        TransferWork::postProgress(progress, {TallowMarkDataTransferProgress::Kind::importBackup, title, detail,
                                              completed, stepTotal});
    };
    step(QStringLiteral("Reading your TallowMark backup…"));

    TallowMarkImportSummary summary;
    QStringList copiedFiles;
    try {
        const QString attachmentsFolder =
            TallowMarkReleaseConfiguration::applicationSupportURL(m_fileManager) + QStringLiteral("/Attachments");
        const QString thumbnailsFolder =
            TallowMarkReleaseConfiguration::applicationSupportURL(m_fileManager) + QStringLiteral("/Thumbnails");
        m_fileManager.createDirectory(attachmentsFolder);
        m_fileManager.createDirectory(thumbnailsFolder);
        const std::shared_ptr<DatabaseQueue> queue = m_databaseManager.requireQueue();

        queue->write([&](DatabaseConnection &db) {
            QHash<QString, QString> projectIDs;
            QHash<QString, QString> contextIDs;
            const auto handled = [&](const QString &detail) {
                ++completed;
                step(detail);
            };

            for (const ProjectRecord &project : bundle.projects) {
                if (const auto stored = existingProjectID(project, db)) {
                    projectIDs.insert(project.id, *stored);
                    ++summary.skippedDuplicates;
                } else {
                    db.insert(project);
                    projectIDs.insert(project.id, project.id);
                    ++summary.projectsImported;
                }
                handled(QStringLiteral("Importing projects…"));
            }

            for (ContextRecord &context : bundle.contexts) {
                if (const auto stored = existingContextID(context, db)) {
                    contextIDs.insert(context.id, *stored);
                    ++summary.skippedDuplicates;
                } else {
                    // An icon path names a file of the machine that wrote the package.
                    context.iconPath.reset();
                    db.insert(context);
                    contextIDs.insert(context.id, context.id);
                    ++summary.contextsImported;
                }
                handled(QStringLiteral("Importing contexts…"));
            }

            for (NoteRecord &note : bundle.notes) {
                if (db.fetchText("SELECT id FROM notes WHERE id = ?", {note.id})) {
                    ++summary.skippedDuplicates;
                } else {
                    note.contextId = remapped(contextIDs, note.contextId);
                    if (note.projectId)
                        note.projectId = remapped(projectIDs, *note.projectId);
                    note.faviconPath.reset();
                    db.insert(note);
                    ++summary.notesImported;
                }
                handled(QStringLiteral("Importing notes…"));
            }

            for (const TallowMarkBackupAttachmentRecord &attachment : bundle.attachments) {
                const auto file = BackupPackagePaths::resolvedFile(root, attachment.bundleFilePath,
                                                                   QLatin1String(BackupPackagePaths::attachmentsFolder));
                if (db.fetchText("SELECT id FROM attachments WHERE id = ?", {attachment.id}) || !file) {
                    ++summary.skippedDuplicates;
                    handled(QStringLiteral("Importing media…"));
                    continue;
                }
                AttachmentRecord record{attachment.id,
                                        attachment.noteId,
                                        remapped(contextIDs, attachment.contextId),
                                        copyIntoFolder(*file, attachmentsFolder, m_fileManager, copiedFiles),
                                        std::nullopt,
                                        attachment.mimeType,
                                        attachment.width,
                                        attachment.height,
                                        attachment.fileSize,
                                        attachment.createdAt,
                                        attachment.updatedAt};
                if (const auto thumbnail = BackupPackagePaths::resolvedFile(
                        root, attachment.bundleThumbnailPath, QLatin1String(BackupPackagePaths::thumbnailsFolder)))
                    record.thumbnailPath = copyIntoFolder(*thumbnail, thumbnailsFolder, m_fileManager, copiedFiles);
                db.insert(record);
                ++summary.attachmentsImported;
                handled(QStringLiteral("Importing media…"));
            }

            for (TallowMarkContextProjectLinkRecord &link : bundle.contextProjectLinks) {
                link.contextId = remapped(contextIDs, link.contextId);
                link.projectId = remapped(projectIDs, link.projectId);
                if (db.fetchText("SELECT id FROM context_project_links WHERE id = ?", {link.id})
                    || db.fetchText("SELECT id FROM context_project_links WHERE context_id = ? AND project_id = ?",
                                    {link.contextId, link.projectId})) {
                    ++summary.skippedDuplicates;
                } else {
                    db.insert(link);
                    ++summary.contextProjectLinksImported;
                }
                handled(QStringLiteral("Linking projects…"));
            }
        });
    } catch (...) {
        for (const QString &copied : copiedFiles)
            QFile::remove(copied);
        TallowMarkDiagnostics::log(QStringLiteral("import failed source=%1 error=%2")
                                       .arg(root, TransferWork::description(std::current_exception())),
                                   logPrefix, m_logger);
        throw;
    }

    TallowMarkDiagnostics::log(
        QStringLiteral("import completed source=%1 contextsImported=%2 notesImported=%3 attachmentsImported=%4 "
                       "skippedDuplicates=%5")
            .arg(root)
            .arg(summary.contextsImported)
            .arg(summary.notesImported)
            .arg(summary.attachmentsImported)
            .arg(summary.skippedDuplicates),
        logPrefix, m_logger);
    return summary;
}

} // namespace tallowmark
