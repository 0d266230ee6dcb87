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
#include "transfer/MarkdownExportDocuments.h"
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
#include <limits>
#include <utility>

namespace tallowmark {

namespace {

const QString exportLogPrefix = QStringLiteral("[TallowMarkExport]");

// A smaller document is written well within a second: its writing is told only as the export's last
// step. A larger one is a phase of its own, told in thousandths of its bytes.
constexpr qint64 writingWorthyBytes = qint64(16) << 20;
constexpr qint64 documentWhole = 1000;
// A record array's depth in the backup document: a member of its top object.
constexpr int memberDepth = 1;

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

// A backup's records as one read of the store found them: the four arrays that need no image copied
// already in the document's text, written as they were read, so that a package of many items is
// never held as records; the attachments as rows, their images still to be copied (their array's
// text is written as they are).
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

// Every table in one read, in creation order, each record written to the document's text as
// it arrives; `rowRead` is called after each row.
BackupSnapshot readBackupSnapshot(DatabaseConnection &db, const std::function<void()> &rowRead)
{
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

// A Markdown export's reading tells its progress from its first row once it has this many rows and
// images to go through; a smaller store is read in a blink, and its export tells only its files.
constexpr qint64 readingWorthyUnits = 5000;

// What a Markdown export goes through before its files: every context and item row, and each
// attachment twice (its row, then looking for its file).
qint64 markdownReadingUnits(DatabaseConnection &db)
{
    return db.fetchInteger("SELECT (SELECT count(*) FROM contexts) + (SELECT count(*) FROM notes)"
                           " + (SELECT 2 * count(*) FROM attachments)")
        .value_or(0);
}

struct MarkdownRead {
    qint64 notes = 0;
    qint64 attachments = 0;
    // Rows that could not be read, and rows left out because a row they belong to could not.
    qint64 skippedRows = 0;
};

// The rows a Markdown export needs, in one read, each given to `documents` as it arrives; `rowRead`
// is called after each row.
MarkdownRead readMarkdownDocuments(DatabaseConnection &db, MarkdownExportDocuments &documents,
                                   const std::function<void()> &rowRead)
{
    const qint64 skippedBefore = db.skippedRows();
    MarkdownRead read;
    const auto skipped = [&](const QString &) { rowRead(); };
    db.forEachRecord<ContextRecord>(
        "SELECT * FROM contexts ORDER BY created_at ASC", {},
        [&](ContextRecord &context) {
            documents.addContext(context);
            rowRead();
        },
        skipped);
    db.forEachRecord<AttachmentRecord>(
        "SELECT * FROM attachments ORDER BY created_at ASC", {},
        [&](AttachmentRecord &attachment) {
            ++(documents.addAttachment(attachment) ? read.attachments : read.skippedRows);
            rowRead();
        },
        skipped);
    db.forEachRecord<NoteRecord>(
        "SELECT * FROM notes ORDER BY created_at ASC", {},
        [&](NoteRecord &note) {
            ++(documents.addItem(note) ? read.notes : read.skippedRows);
            rowRead();
        },
        skipped);
    read.skippedRows += db.skippedRows() - skippedBefore;
    // Images of items that could not be read are left out with them; where every row was read, an
    // image without its item is still the store's.
    const qint64 unclaimed = documents.dropUnclaimedImages();
    if (read.skippedRows > 0) {
        read.attachments -= unclaimed;
        read.skippedRows += unclaimed;
    }
    return read;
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
        // Each entry is written to the document's text as its files are copied, so that the document
        // is whole once the last image is.
        BackupDocumentWriter::RecordArray attachmentText(memberDepth);
        qint64 written = 0;
        orderedParallelWork<TallowMarkBackupAttachmentRecord>(
            snapshot.attachments,
            std::function<TallowMarkBackupAttachmentRecord(const AttachmentRecord &)>(
                [&](const AttachmentRecord &attachment) {
                    TransferWork::throwIfStopRequested(stop);
                    return exportedBackupAttachment(attachment, dataFolder, attachmentsDirectory,
                                                    thumbnailsDirectory, m_fileManager);
                }),
            std::function<void(const TallowMarkBackupAttachmentRecord &)>(
                [&](const TallowMarkBackupAttachmentRecord &entry) {
                    attachmentText.append(entry);
                    if (entry.bundleFilePath)
                        ++written;
                    steps->advance(copying);
                    if (entry.bundleThumbnailPath)
                        steps->advance(copying);
                }));
        TransferWork::throwIfStopRequested(stop);
        snapshot.arrays.attachments = attachmentText.take();

        TallowMarkExportBundle bundle;
        bundle.schemaVersion = 1;
        bundle.app = TallowMarkExportBundle::AppMetadata::current();
        bundle.exportedAt = m_clock.now();
        QByteArrayList document = bundle.encodedPieces(snapshot.arrays);
        // The document holds the only copy of its text, let go piece by piece as it is written:
        // freeing its hundreds of megabytes at once took seconds under load after the last step.
        snapshot.arrays = {};
        qint64 documentBytes = 0;
        for (const QByteArray &piece : document)
            documentBytes += piece.size();
        std::optional<PacedProgress> writingSteps;
        if (documentBytes >= writingWorthyBytes) {
            writingSteps.emplace(progress, kind, title, documentWhole);
            writingSteps->tell(writing);
        }
        TransferDestination::writeFileAtomically(
            staging.path() + QLatin1Char('/') + QLatin1String(BackupPackagePaths::documentName), std::move(document),
            [&](qint64 written, qint64 whole) {
                if (writingSteps)
                    writingSteps->advanceTo(documentWhole * written / whole, writing);
            });
        steps->finish(writing);

        staging.moveToDestination();

        TallowMarkDiagnostics::log(QStringLiteral("export completed format=json destination=") + destination, exportLogPrefix,
                                   m_logger);
        // Only images the package holds are counted; the others are said apart.
        const qint64 missing = static_cast<qint64>(snapshot.attachments.size()) - written;
        if (missing > 0)
            TallowMarkDiagnostics::log(QStringLiteral("export left out missing images count=%1").arg(missing),
                                       exportLogPrefix, m_logger, TallowMarkDiagnosticsLevel::warning);
        return {destination, snapshot.contexts, snapshot.notes, written, snapshot.skippedRows, missing};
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
    const auto kind = TallowMarkDataTransferProgress::Kind::exportMarkdown;
    const QString title = QCoreApplication::translate("Transfer", "Exporting Markdown");
    const QString building = QCoreApplication::translate("Transfer", "Building grouped markdown files…");
    std::optional<PacedProgress> reading;
    const auto unitRead = [&] {
        TransferWork::throwIfStopRequested(stop);
        if (reading)
            reading->advance(building);
    };
    MarkdownExportDocuments documents;
    const MarkdownRead read = queue->read([&](DatabaseConnection &db) {
        const qint64 units = markdownReadingUnits(db);
        if (units >= readingWorthyUnits) {
            reading.emplace(progress, kind, title, units);
            reading->tell(building);
        }
        return readMarkdownDocuments(db, documents, unitRead);
    });
    documents.locateImages(TallowMarkReleaseConfiguration::applicationSupportURL(m_fileManager), unitRead);
    if (reading)
        reading->advanceTo(std::numeric_limits<qint64>::max(), building);

    const qint64 total = std::max<qint64>(1, documents.documentCount());
    TallowMarkDiagnostics::log(
        QStringLiteral("export started format=markdown destination=%1 contexts=%2 items=%3 attachments=%4")
            .arg(destination)
            .arg(documents.documentCount())
            .arg(read.notes)
            .arg(read.attachments),
        exportLogPrefix, m_logger);
    updateProgress(progress, kind, title, building, 0, total);

    try {
        TransferDestination::checkReplaceable(destination);
        TransferDestination::StagingFolder staging(destination, TransferDestination::StagingFolder::Kind::markdownExport,
                                                   m_fileManager);
        const QString mediaDirectory = staging.path() + QStringLiteral("/Media");
        m_fileManager.createDirectory(mediaDirectory);

        // Names already given in each kind folder: equal titles must not overwrite each other.
        QHash<QString, TransferFileNames::UsedMarkdownNames> usedNames;
        qint64 written = 0;
        MarkdownExportDocuments::MediaCounts media;
        documents.forEachDocument(mediaDirectory, m_fileManager, media, [&](const ContextRecord &context, const QByteArray &text) {
            TransferWork::throwIfStopRequested(stop);
            const QString folderName = MarkdownExportFormat::folderName(context.type);
            const QString folder = staging.path() + QLatin1Char('/') + folderName;
            m_fileManager.createDirectory(folder);
            const QString fileName = TransferFileNames::uniqueMarkdownFileName(context.title, usedNames[folderName]);
            TransferDestination::writeFileAtomically(folder + QLatin1Char('/') + fileName, text);
            updateProgress(progress, kind, title, QCoreApplication::translate("Transfer", "Writing %1…").arg(context.title),
                           ++written, total);
        });

        TransferWork::throwIfStopRequested(stop);
        staging.moveToDestination();

        TallowMarkDiagnostics::log(QStringLiteral("export completed format=markdown destination=") + destination,
                                   exportLogPrefix, m_logger);
        if (media.missing > 0)
            TallowMarkDiagnostics::log(QStringLiteral("export left out missing images count=%1").arg(media.missing),
                                       exportLogPrefix, m_logger, TallowMarkDiagnosticsLevel::warning);
        return {destination, documents.documentCount(), read.notes, read.attachments, read.skippedRows, media.missing};
    } catch (...) {
        TallowMarkDiagnostics::log(QStringLiteral("export failed format=markdown error=")
                                       + TransferWork::description(std::current_exception()),
                                   exportLogPrefix, m_logger, TallowMarkDiagnosticsLevel::error);
        throw;
    }
}

} // namespace tallowmark
