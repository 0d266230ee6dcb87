#include "transfer/ExportService.h"

#include "store/AttachmentFileLocation.h"
#include "store/AttachmentRecord.h"
#include "store/ContextRecord.h"
#include "store/DatabaseManager.h"
#include "store/MediaStorageService.h"
#include "store/NoteRecord.h"
#include "store/ProjectRecord.h"
#include "store/TallowMarkDiagnostics.h"
#include "store/TallowMarkReleaseConfiguration.h"
#include "transfer/BackupDocumentWriter.h"
#include "transfer/BackupPackagePaths.h"
#include "transfer/BackupPackageType.h"
#include "transfer/MarkdownExportFormat.h"
#include "transfer/OrderedParallelWork.h"
#include "transfer/PacedProgress.h"
#include "transfer/TallowMarkContextProjectLinkRecord.h"
#include "transfer/TallowMarkExportBundle.h"
#include "transfer/TransferDestination.h"
#include "transfer/TransferFileNames.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace tallowmark {

namespace {

const QString exportLogPrefix = QStringLiteral("[TallowMarkExport]");

// A smaller document is written well within a second: its writing is told only as the export's last
// step. A larger one is a phase of its own, told in thousandths of its bytes.
constexpr qint64 writingWorthyBytes = qint64(16) << 20;
constexpr qint64 documentWhole = 1000;

struct ExportSnapshot {
    std::vector<ContextRecord> contexts;
    std::vector<NoteRecord> notes;
    std::vector<AttachmentRecord> attachments;
    std::vector<ProjectRecord> projects;
    std::vector<TallowMarkContextProjectLinkRecord> contextProjectLinks;
    // Rows that could not be read, and rows left out because a row they belong to could not.
    qint64 skippedRows = 0;
};

template <typename R, typename Keep>
qint64 keepOnly(std::vector<R> &records, Keep keep)
{
    const auto removed = std::erase_if(records, [&](const R &record) { return !keep(record); });
    return static_cast<qint64>(removed);
}

// Every table in one read, so the five lists show one state of the store. A row that cannot be
// decoded is left out (and logged by the store) with the rows that depend on it, so the package
// never names a context or item it does not hold.
ExportSnapshot fetchSnapshot(DatabaseQueue &queue)
{
    return queue.read([](DatabaseConnection &db) {
        const qint64 skippedBefore = db.skippedRows();
        ExportSnapshot snapshot;
        snapshot.contexts = db.fetchAll<ContextRecord>("SELECT * FROM contexts ORDER BY created_at ASC");
        snapshot.notes = db.fetchAll<NoteRecord>("SELECT * FROM notes ORDER BY created_at ASC");
        snapshot.attachments = db.fetchAll<AttachmentRecord>("SELECT * FROM attachments ORDER BY created_at ASC");
        snapshot.projects = db.fetchAll<ProjectRecord>("SELECT * FROM projects ORDER BY created_at ASC");
        snapshot.contextProjectLinks = db.fetchAll<TallowMarkContextProjectLinkRecord>(
            "SELECT * FROM context_project_links ORDER BY created_at ASC");
        snapshot.skippedRows = db.skippedRows() - skippedBefore;
        if (snapshot.skippedRows == 0)
            return snapshot;

        QSet<QString> contexts, notes, projects;
        for (const ContextRecord &context : snapshot.contexts)
            contexts.insert(context.id);
        for (const ProjectRecord &project : snapshot.projects)
            projects.insert(project.id);
        snapshot.skippedRows +=
            keepOnly(snapshot.notes, [&](const NoteRecord &note) { return contexts.contains(note.contextId); });
        for (NoteRecord &note : snapshot.notes) {
            notes.insert(note.id);
            if (note.projectId && !projects.contains(*note.projectId))
                note.projectId.reset(); // as the schema does when a project goes
        }
        snapshot.skippedRows += keepOnly(snapshot.attachments, [&](const AttachmentRecord &attachment) {
            return notes.contains(attachment.noteId) && contexts.contains(attachment.contextId);
        });
        snapshot.skippedRows += keepOnly(snapshot.contextProjectLinks, [&](const TallowMarkContextProjectLinkRecord &link) {
            return contexts.contains(link.contextId) && projects.contains(link.projectId);
        });
        return snapshot;
    });
}

// The rows' image paths where the files lie now: a data folder restored under another home keeps
// them beside the database while the rows name the old place.
void locateAttachmentFiles(AttachmentRecord &attachment, const QString &dataFolder)
{
    if (const std::optional<QString> file =
            AttachmentFileLocation::located(attachment.filePath, dataFolder, MediaStorageService::attachmentsFolderName))
        attachment.filePath = *file;
    if (attachment.thumbnailPath) {
        if (const std::optional<QString> thumbnail = AttachmentFileLocation::located(
                *attachment.thumbnailPath, dataFolder, MediaStorageService::thumbnailsFolderName))
            attachment.thumbnailPath = *thumbnail;
    }
}

void locateAttachmentFiles(std::vector<AttachmentRecord> &attachments, const QString &dataFolder)
{
    for (AttachmentRecord &attachment : attachments)
        locateAttachmentFiles(attachment, dataFolder);
}

// A backup's records as one read of the store found them: the four arrays that need no image copied
// already in the document's text, written as they were read, so that a package of many items is
// never held as records; the attachments as rows, their images still to be copied.
struct BackupSnapshot {
    TallowMarkExportBundle::EncodedRecordArrays arrays;
    std::vector<AttachmentRecord> attachments;
    qint64 contexts = 0;
    qint64 notes = 0;
    // Rows that could not be read, and rows left out because a row they belong to could not.
    qint64 skippedRows = 0;
};

// The steps of a backup, counted before its rows are read so that its progress shows from the first
// row on: every row (an image's too: thousands of them take a while to read), each image and
// thumbnail file, and the document.
qint64 backupStepCount(DatabaseConnection &db)
{
    return db.fetchInteger("SELECT (SELECT count(*) FROM contexts) + (SELECT count(*) FROM notes)"
                           " + (SELECT 2 * count(*) + count(thumbnail_path) FROM attachments)"
                           " + (SELECT count(*) FROM projects) + (SELECT count(*) FROM context_project_links)")
               .value_or(0)
        + 1;
}

// Every table in one read, as fetchSnapshot reads them, each record written to the document's text as
// it arrives; `rowRead` is called after each row.
BackupSnapshot readBackupSnapshot(DatabaseConnection &db, const std::function<void()> &rowRead)
{
    constexpr int memberDepth = 1;
    const qint64 skippedBefore = db.skippedRows();
    BackupSnapshot snapshot;
    QSet<QString> contexts, projects, leftOutItems;

    BackupDocumentWriter::RecordArray contextText(memberDepth);
    db.forEachRecord<ContextRecord>(
        "SELECT * FROM contexts ORDER BY created_at ASC", {},
        [&](ContextRecord &context) {
            // An icon path names a file of this machine only.
            context.iconPath.reset();
            contexts.insert(context.id);
            contextText.append(context);
            ++snapshot.contexts;
            rowRead();
        },
        [&](const QString &) { rowRead(); });
    snapshot.arrays.contexts = contextText.take();

    BackupDocumentWriter::RecordArray projectText(memberDepth);
    db.forEachRecord<ProjectRecord>(
        "SELECT * FROM projects ORDER BY created_at ASC", {},
        [&](ProjectRecord &project) {
            projects.insert(project.id);
            projectText.append(project);
            rowRead();
        },
        [&](const QString &) { rowRead(); });
    snapshot.arrays.projects = projectText.take();

    BackupDocumentWriter::RecordArray noteText(memberDepth);
    db.forEachRecord<NoteRecord>(
        "SELECT * FROM notes ORDER BY created_at ASC", {},
        [&](NoteRecord &note) {
            rowRead();
            if (!contexts.contains(note.contextId)) {
                leftOutItems.insert(note.id);
                ++snapshot.skippedRows;
                return;
            }
            if (note.projectId && !projects.contains(*note.projectId))
                note.projectId.reset(); // as the schema does when a project goes
            // A favicon path names a file of this machine only.
            note.faviconPath.reset();
            noteText.append(note);
            ++snapshot.notes;
        },
        [&](const QString &id) {
            leftOutItems.insert(id);
            rowRead();
        });
    snapshot.arrays.notes = noteText.take();

    db.forEachRecord<AttachmentRecord>(
        "SELECT * FROM attachments ORDER BY created_at ASC", {},
        [&](AttachmentRecord &attachment) {
            if (leftOutItems.contains(attachment.noteId) || !contexts.contains(attachment.contextId))
                ++snapshot.skippedRows;
            else
                snapshot.attachments.push_back(std::move(attachment));
            rowRead();
        },
        [&](const QString &) { rowRead(); });

    BackupDocumentWriter::RecordArray linkText(memberDepth);
    db.forEachRecord<TallowMarkContextProjectLinkRecord>(
        "SELECT * FROM context_project_links ORDER BY created_at ASC", {},
        [&](TallowMarkContextProjectLinkRecord &link) {
            if (contexts.contains(link.contextId) && projects.contains(link.projectId))
                linkText.append(link);
            else
                ++snapshot.skippedRows;
            rowRead();
        },
        [&](const QString &) { rowRead(); });
    snapshot.arrays.contextProjectLinks = linkText.take();

    snapshot.skippedRows += db.skippedRows() - skippedBefore;
    return snapshot;
}

void updateProgress(const TransferProgressHandler &handler, TallowMarkDataTransferProgress::Kind kind,
                    const QString &title, const QString &detail, qint64 completed, qint64 total)
{
    if (handler)
        handler({kind, title, detail, completed, total});
}

// The package's entry for one image, its files copied in from where they lie now (looked for here,
// each on its own, so that finding them is told with their copy).
TallowMarkBackupAttachmentRecord exportedBackupAttachment(AttachmentRecord attachment, const QString &dataFolder,
                                                          const QString &attachmentsDirectory,
                                                          const QString &thumbnailsDirectory,
                                                          const FileManager &fileManager)
{
    locateAttachmentFiles(attachment, dataFolder);
    TallowMarkBackupAttachmentRecord entry{attachment.id,
                                           attachment.noteId,
                                           attachment.contextId,
                                           attachment.mimeType,
                                           attachment.width,
                                           attachment.height,
                                           attachment.fileSize,
                                           TransferFileNames::lastPathComponent(attachment.filePath),
                                           std::nullopt,
                                           std::nullopt,
                                           attachment.createdAt,
                                           attachment.updatedAt};
    // A row taken in from an older backup may carry an id that is no plain file name; its files
    // stay out of the package rather than land outside its folders. So do files whose names would
    // be too long to create.
    if (!BackupPackagePaths::isSafeIdentifier(attachment.id))
        return entry;

    const QString name = TransferFileNames::bundleAssetName(attachment.id, attachment.filePath,
                                                            TransferFileNames::mimeExtension(attachment.mimeType));
    if (TransferDestination::isFile(attachment.filePath) && TransferFileNames::fitsFileName(name)) {
        TransferDestination::copyItemIfPresent(attachment.filePath, attachmentsDirectory + QLatin1Char('/') + name,
                                               fileManager);
        entry.bundleFilePath = QLatin1String(BackupPackagePaths::attachmentsFolder) + QLatin1Char('/') + name;
    }
    const QString thumbnailName = attachment.thumbnailPath
        ? TransferFileNames::bundleAssetName(attachment.id + QStringLiteral("-thumbnail"), *attachment.thumbnailPath,
                                             QStringLiteral("png"))
        : QString();
    if (attachment.thumbnailPath && TransferDestination::isFile(*attachment.thumbnailPath)
        && TransferFileNames::fitsFileName(thumbnailName)) {
        TransferDestination::copyItemIfPresent(*attachment.thumbnailPath,
                                               thumbnailsDirectory + QLatin1Char('/') + thumbnailName, fileManager);
        entry.bundleThumbnailPath = QLatin1String(BackupPackagePaths::thumbnailsFolder) + QLatin1Char('/') + thumbnailName;
    }
    return entry;
}

template <typename T>
ExportService::Completion<T> liftedToOptional(ExportService::Completion<std::optional<T>> completion)
{
    return [completion = std::move(completion)](TransferOutcome<T> outcome) {
        if (!completion)
            return;
        if (outcome)
            completion(std::optional<T>(std::move(*outcome)));
        else
            completion(std::unexpected(outcome.error()));
    };
}

} // namespace

ExportService::ExportService(DatabaseManager &databaseManager, FileManager &fileManager, FileDialogs &fileDialogs,
                             TransferPool &pool, const Clock &clock)
    : m_databaseManager(databaseManager)
    , m_fileManager(fileManager)
    , m_fileDialogs(fileDialogs)
    , m_pool(pool)
    , m_clock(clock)
    , m_logger(QStringLiteral("Export"))
{
}

QString ExportService::proposedBackupName(const QDate &date)
{
    return QCoreApplication::translate("Transfer", "TallowMark Backup - %1").arg(date.toString(QStringLiteral("yyyy-MM-dd")))
        + QLatin1Char('.') + BackupPackageType::tallowmarkBackupPackage().extension;
}

QString ExportService::proposedMarkdownName(const QDate &date)
{
    return QCoreApplication::translate("Transfer", "TallowMark Markdown Export - %1").arg(date.toString(QStringLiteral("yyyy-MM-dd")));
}

void ExportService::exportJSONBackup(QObject *context, TransferProgressHandler progress,
                                     Completion<std::optional<TallowMarkExportResult>> completion)
{
    const BackupPackageType &type = BackupPackageType::tallowmarkBackupPackage();
    const FileDialogs::SaveRequest request{QCoreApplication::translate("Transfer", "Export TallowMark Backup"),
                                           proposedBackupName(m_clock.now().toLocalTime().date()), type.extension,
                                           QCoreApplication::translate("Transfer", type.description.toUtf8().constData()), true};
    const std::optional<QString> destination = m_fileDialogs.chooseSaveLocation(request);
    if (!destination) {
        if (completion)
            completion(std::optional<TallowMarkExportResult>());
        return;
    }
    exportJSONBackup(*destination, context, std::move(progress),
                     liftedToOptional<TallowMarkExportResult>(std::move(completion)));
}

void ExportService::exportJSONBackup(const QString &destination, QObject *context, TransferProgressHandler progress,
                                     Completion<TallowMarkExportResult> completion)
{
    m_pool.run<TallowMarkExportResult>(
        [service = *this, destination, progress = TransferWork::postingProgress(context, std::move(progress))](
            const std::stop_token &stop) { return service.exportJSONBackupSync(destination, progress, stop); },
        {context, std::move(completion)});
}

void ExportService::exportMarkdown(QObject *context, TransferProgressHandler progress,
                                   Completion<std::optional<TallowMarkExportResult>> completion)
{
    const FileDialogs::SaveRequest request{QCoreApplication::translate("Transfer", "Export TallowMark Markdown"),
                                           proposedMarkdownName(m_clock.now().toLocalTime().date()), QString(),
                                           QString(), true};
    const std::optional<QString> destination = m_fileDialogs.chooseSaveLocation(request);
    if (!destination) {
        if (completion)
            completion(std::optional<TallowMarkExportResult>());
        return;
    }
    exportMarkdown(*destination, context, std::move(progress),
                   liftedToOptional<TallowMarkExportResult>(std::move(completion)));
}

void ExportService::exportMarkdown(const QString &destination, QObject *context, TransferProgressHandler progress,
                                   Completion<TallowMarkExportResult> completion)
{
    m_pool.run<TallowMarkExportResult>(
        [service = *this, destination, progress = TransferWork::postingProgress(context, std::move(progress))](
            const std::stop_token &stop) { return service.exportMarkdownSync(destination, progress, stop); },
        {context, std::move(completion)});
}

TallowMarkExportResult ExportService::exportJSONBackupSync(const QString &destination,
                                                           const TransferProgressHandler &progress,
                                                           const std::stop_token &stop) const
{
    const std::shared_ptr<DatabaseQueue> queue = m_databaseManager.requireQueue();
    const auto kind = TallowMarkDataTransferProgress::Kind::exportJSONBackup;
    const QString title = QCoreApplication::translate("Transfer", "Exporting JSON backup");
    const QString writing = QCoreApplication::translate("Transfer", "Writing backup bundle…");
    std::optional<PacedProgress> steps;
    try {
        BackupSnapshot snapshot = queue->read([&](DatabaseConnection &db) {
            steps.emplace(progress, kind, title, backupStepCount(db));
            steps->tell(QCoreApplication::translate("Transfer", "Preparing your local TallowMark backup…"));
            return readBackupSnapshot(db, [&] {
                TransferWork::throwIfStopRequested(stop);
                steps->advance(writing);
            });
        });
        const QString dataFolder = TallowMarkReleaseConfiguration::applicationSupportURL(m_fileManager);
        TallowMarkDiagnostics::log(
            QStringLiteral("export started format=json destination=%1 contexts=%2 items=%3 attachments=%4")
                .arg(destination)
                .arg(snapshot.contexts)
                .arg(snapshot.notes)
                .arg(snapshot.attachments.size()),
            exportLogPrefix, m_logger);

        TransferDestination::checkReplaceable(destination);
        TransferDestination::StagingFolder staging(destination, TransferDestination::StagingFolder::Kind::backup,
                                                   m_fileManager);
        const QString attachmentsDirectory =
            staging.path() + QLatin1Char('/') + QLatin1String(BackupPackagePaths::attachmentsFolder);
        const QString thumbnailsDirectory =
            staging.path() + QLatin1Char('/') + QLatin1String(BackupPackagePaths::thumbnailsFolder);
        m_fileManager.createDirectory(attachmentsDirectory);
        m_fileManager.createDirectory(thumbnailsDirectory);

        const QString copying = QCoreApplication::translate("Transfer", "Copying media and thumbnails…");
        std::vector<TallowMarkBackupAttachmentRecord> entries = orderedParallelWork<TallowMarkBackupAttachmentRecord>(
            snapshot.attachments,
            std::function<TallowMarkBackupAttachmentRecord(const AttachmentRecord &)>(
                [&](const AttachmentRecord &attachment) {
                    TransferWork::throwIfStopRequested(stop);
                    return exportedBackupAttachment(attachment, dataFolder, attachmentsDirectory,
                                                    thumbnailsDirectory, m_fileManager);
                }),
            std::function<void(const TallowMarkBackupAttachmentRecord &)>(
                [&](const TallowMarkBackupAttachmentRecord &entry) {
                    steps->advance(copying);
                    if (entry.bundleThumbnailPath)
                        steps->advance(copying);
                }));
        TransferWork::throwIfStopRequested(stop);

        TallowMarkExportBundle bundle;
        bundle.schemaVersion = 1;
        bundle.app = TallowMarkExportBundle::AppMetadata::current();
        bundle.attachments = std::move(entries);
        bundle.exportedAt = m_clock.now();
        const QByteArrayList document = bundle.encodedPieces(snapshot.arrays);
        qint64 documentBytes = 0;
        for (const QByteArray &piece : document)
            documentBytes += piece.size();
        std::optional<PacedProgress> writingSteps;
        if (documentBytes >= writingWorthyBytes) {
            writingSteps.emplace(progress, kind, title, documentWhole);
            writingSteps->tell(writing);
        }
        TransferDestination::writeFileAtomically(
            staging.path() + QLatin1Char('/') + QLatin1String(BackupPackagePaths::documentName), document,
            [&](qint64 written, qint64 whole) {
                if (writingSteps)
                    writingSteps->advanceTo(documentWhole * written / whole, writing);
            });
        steps->finish(writing);

        staging.moveToDestination();

        TallowMarkDiagnostics::log(QStringLiteral("export completed format=json destination=") + destination, exportLogPrefix,
                                   m_logger);
        // Only images the package holds are counted; the others are said apart.
        const auto written = std::ranges::count_if(
            bundle.attachments, [](const TallowMarkBackupAttachmentRecord &entry) { return entry.bundleFilePath.has_value(); });
        const qint64 missing = static_cast<qint64>(bundle.attachments.size()) - written;
        if (missing > 0)
            TallowMarkDiagnostics::log(QStringLiteral("export left out missing images count=%1").arg(missing),
                                       exportLogPrefix, m_logger, TallowMarkDiagnosticsLevel::warning);
        return {destination, snapshot.contexts, snapshot.notes, static_cast<qint64>(written), snapshot.skippedRows, missing};
    } catch (...) {
        TallowMarkDiagnostics::log(QStringLiteral("export failed format=json error=")
                                       + TransferWork::description(std::current_exception()),
                                   exportLogPrefix, m_logger, TallowMarkDiagnosticsLevel::error);
        throw;
    }
}

TallowMarkExportResult ExportService::exportMarkdownSync(const QString &destination,
                                                         const TransferProgressHandler &progress,
                                                         const std::stop_token &stop) const
{
    const std::shared_ptr<DatabaseQueue> queue = m_databaseManager.requireQueue();
    ExportSnapshot snapshot = fetchSnapshot(*queue);
    locateAttachmentFiles(snapshot.attachments, TallowMarkReleaseConfiguration::applicationSupportURL(m_fileManager));

    QHash<QString, std::vector<NoteRecord>> notesByContext;
    for (const NoteRecord &note : snapshot.notes)
        notesByContext[note.contextId].push_back(note);
    // In ascending creation order: an item's images appear oldest first.
    QHash<QString, std::vector<AttachmentRecord>> attachmentsByNoteID;
    for (const AttachmentRecord &attachment : snapshot.attachments)
        attachmentsByNoteID[attachment.noteId].push_back(attachment);
    std::vector<const ContextRecord *> contextsToExport;
    for (const ContextRecord &context : snapshot.contexts) {
        if (notesByContext.contains(context.id))
            contextsToExport.push_back(&context);
    }
    const qint64 total = std::max<qint64>(1, static_cast<qint64>(contextsToExport.size()));

    const auto kind = TallowMarkDataTransferProgress::Kind::exportMarkdown;
    const QString title = QCoreApplication::translate("Transfer", "Exporting Markdown");
    TallowMarkDiagnostics::log(
        QStringLiteral("export started format=markdown destination=%1 contexts=%2 items=%3 attachments=%4")
            .arg(destination)
            .arg(contextsToExport.size())
            .arg(snapshot.notes.size())
            .arg(snapshot.attachments.size()),
        exportLogPrefix, m_logger);
    updateProgress(progress, kind, title, QCoreApplication::translate("Transfer", "Building grouped markdown files…"), 0, total);

    try {
        TransferDestination::checkReplaceable(destination);
        TransferDestination::StagingFolder staging(destination, TransferDestination::StagingFolder::Kind::markdownExport,
                                                   m_fileManager);
        const QString mediaDirectory = staging.path() + QStringLiteral("/Media");
        m_fileManager.createDirectory(mediaDirectory);

        // Names already given in each kind folder: equal titles must not overwrite each other.
        QHash<QString, TransferFileNames::UsedMarkdownNames> usedNames;
        qint64 written = 0;
        MarkdownExportFormat::MediaCounts media;
        for (const ContextRecord *context : contextsToExport) {
            TransferWork::throwIfStopRequested(stop);
            const QString folderName = MarkdownExportFormat::folderName(context->type);
            const QString folder = staging.path() + QLatin1Char('/') + folderName;
            m_fileManager.createDirectory(folder);
            const QString fileName = TransferFileNames::uniqueMarkdownFileName(context->title, usedNames[folderName]);
            const QString text = MarkdownExportFormat::markdownDocument(
                *context, notesByContext.value(context->id), attachmentsByNoteID, mediaDirectory, m_fileManager, &media);
            TransferDestination::writeFileAtomically(folder + QLatin1Char('/') + fileName, MarkdownExportFormat::encoded(text));
            updateProgress(progress, kind, title, QCoreApplication::translate("Transfer", "Writing %1…").arg(context->title),
                           ++written, total);
        }

        TransferWork::throwIfStopRequested(stop);
        staging.moveToDestination();

        TallowMarkDiagnostics::log(QStringLiteral("export completed format=markdown destination=") + destination,
                                   exportLogPrefix, m_logger);
        if (media.missing > 0)
            TallowMarkDiagnostics::log(QStringLiteral("export left out missing images count=%1").arg(media.missing),
                                       exportLogPrefix, m_logger, TallowMarkDiagnosticsLevel::warning);
        return {destination, static_cast<qint64>(contextsToExport.size()), static_cast<qint64>(snapshot.notes.size()),
                media.copied, snapshot.skippedRows, media.missing};
    } catch (...) {
        TallowMarkDiagnostics::log(QStringLiteral("export failed format=markdown error=")
                                       + TransferWork::description(std::current_exception()),
                                   exportLogPrefix, m_logger, TallowMarkDiagnosticsLevel::error);
        throw;
    }
}

} // namespace tallowmark
