#include "transfer/ImportService.h"

#include "core/OutsideText.h"
#include "store/AttachmentRecord.h"
#include "store/DataFolderLock.h"
#include "store/DatabaseManager.h"
#include "store/MediaStorageService.h"
#include "store/PageWriteWatch.h"
#include "store/TallowMarkDiagnostics.h"
#include "store/TallowMarkReleaseConfiguration.h"
#include "transfer/BackupDocumentFile.h"
#include "transfer/BackupItemStream.h"
#include "transfer/CommitProgress.h"
#include "transfer/PacedProgress.h"
#include "transfer/BackupPackagePaths.h"
#include "transfer/BackupPackageType.h"
#include "transfer/ImportStaging.h"
#include "transfer/PackageFile.h"
#include "transfer/TallowMarkExportBundle.h"
#include "transfer/TallowMarkImportError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <climits>

#include <sys/stat.h>

namespace tallowmark {

namespace {

const QString importLogPrefix = QStringLiteral("[TallowMarkImport]");

// A smaller document is read, and its items saved, in a blink: its import tells only the steps of
// its records.
constexpr qint64 phaseWorthyBytes = qint64(1) << 20;
// Nor are a few images looked at and copied: only many of them, or large ones (by the sizes the
// package gives), are told as they go.
constexpr qint64 mediaWorthyAttachments = 100;
constexpr qint64 mediaWorthyBytes = qint64(32) << 20;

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

// The backup keeps dates to the second: a stored date is compared as the backup would hold it.
bool sameSecond(const QDateTime &stored, const QDateTime &backup)
{
    return stored.toSecsSinceEpoch() == backup.toSecsSinceEpoch();
}

bool sameSecond(const std::optional<QDateTime> &stored, const std::optional<QDateTime> &backup)
{
    return stored.has_value() == backup.has_value() && (!stored || sameSecond(*stored, *backup));
}

// Whether a stored item is the backup's item, not another one under its id.
bool sameItem(NoteRecord stored, const NoteRecord &backup)
{
    if (!sameSecond(stored.createdAt, backup.createdAt) || !sameSecond(stored.updatedAt, backup.updatedAt)
        || !sameSecond(stored.archivedAt, backup.archivedAt))
        return false;
    stored.createdAt = backup.createdAt;
    stored.updatedAt = backup.updatedAt;
    stored.archivedAt = backup.archivedAt;
    // A favicon path names a file of one machine only.
    stored.faviconPath = backup.faviconPath;
    return stored == backup;
}

// Where the files of one backup attachment will lie, planned before the rows are written. An
// attachment without a main file is skipped; without a thumbnail it keeps none.
struct PlannedAttachmentFiles {
    std::optional<QString> filePath;
    std::optional<QString> thumbnailPath;
    // Why an attachment whose image is in the package is left out.
    std::optional<QString> refusal;
};

// Why a package image is not taken in, nothing when it is. A package that holds no such file must
// not make the data folder hold one: a sparse file of gigabytes costs its package nothing.
std::optional<QString> refusalOf(const PackageFile &file)
{
    if (file.size() > PackageFile::maximumAttachmentBytes)
        return QStringLiteral("larger than 256 MiB");
    if (!file.hasImageHeader())
        return QStringLiteral("not an image");
    // The copy would write every hole out in full: the data folder may not take in far more than
    // the package holds. A quarter of the file plus a MiB leaves room for file systems that
    // store less than they hold, as compressing ones do.
    if (file.size() > 4 * file.storedBytes() + 1024 * 1024)
        return QStringLiteral("mostly empty (a sparse file)");
    return std::nullopt;
}

// A file an attachment names in the package: opened, or refused with the reason, or neither when the
// attachment names none or nothing is at that name (then its image is missing).
struct PackageFileLookup {
    std::unique_ptr<PackageFile> file;
    std::optional<QString> refusal;
};

enum class EntryKind { missing, link, folder, regularFile, other, unreadable };

// What is at `path`, looked at without following a link.
EntryKind entryKind(const QString &path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return errno == ENOENT ? EntryKind::missing : EntryKind::unreadable;
    if (S_ISLNK(status.st_mode))
        return EntryKind::link;
    if (S_ISDIR(status.st_mode))
        return EntryKind::folder;
    return S_ISREG(status.st_mode) ? EntryKind::regularFile : EntryKind::other;
}

// Why the package file at `path` is not taken in; nothing when nothing is there.
std::optional<QString> refusalOfEntry(const QString &path)
{
    switch (entryKind(path)) {
    case EntryKind::missing: return std::nullopt;
    case EntryKind::link: return QStringLiteral("a link, not a file of the package");
    case EntryKind::folder:
    case EntryKind::other: return QStringLiteral("not a regular file");
    case EntryKind::regularFile:
    case EntryKind::unreadable: break;
    }
    return QStringLiteral("it could not be read");
}

PackageFileLookup lookUpPackageFile(const QString &root, const std::optional<QString> &relativePath, const char *folder)
{
    if (!relativePath)
        return {};
    const QString folderName = QLatin1String(folder);
    if (const std::optional<QString> path = BackupPackagePaths::resolvedFile(root, relativePath, folderName)) {
        try {
            return {std::make_unique<PackageFile>(*path), std::nullopt};
        } catch (const FileManagerError &) {
            return {nullptr, refusalOfEntry(*path)};
        }
    }
    const QString prefix = folderName + QLatin1Char('/');
    const QString name = relativePath->startsWith(prefix) ? relativePath->mid(prefix.size()) : QString();
    // A name longer than a file name may be is said as such: it leads nowhere, not out.
    if (relativePath->toUtf8().size() >= PATH_MAX || name.toUtf8().size() > NAME_MAX)
        return {nullptr, QStringLiteral("its file name is longer than a file name may be")};
    if (!FileManager::isPlainFileName(name))
        return {nullptr, QStringLiteral("its path leads out of the package's %1 folder").arg(folderName)};
    const QString folderPath = root + QLatin1Char('/') + folderName;
    switch (entryKind(folderPath)) {
    case EntryKind::missing: return {};
    case EntryKind::folder: break;
    case EntryKind::link: return {nullptr, QStringLiteral("the package's %1 folder is a link").arg(folderName)};
    default: return {nullptr, QStringLiteral("the package's %1 folder cannot be read").arg(folderName)};
    }
    return {nullptr, refusalOfEntry(folderPath + QLatin1Char('/') + name)};
}

// The store's refusal of a record, in the import's own words.
template <typename Record>
void insertRecord(DatabaseConnection &db, const Record &record, const QString &kind)
{
    try {
        db.insert(record);
    } catch (const SQLite::Exception &error) {
        throw TallowMarkImportError::refusedRecord(kind, record.id, error.getExtendedErrorCode());
    }
}

// Plans the files of one attachment.
PlannedAttachmentFiles planFiles(const TallowMarkBackupAttachmentRecord &attachment, const QString &root,
                                 ImportStaging &staging, const std::function<void(const QString &)> &log)
{
    PlannedAttachmentFiles planned;
    const PackageFileLookup file = lookUpPackageFile(root, attachment.bundleFilePath, BackupPackagePaths::attachmentsFolder);
    if (!file.file) {
        planned.refusal = file.refusal;
        return planned;
    }
    if ((planned.refusal = refusalOf(*file.file)))
        return planned;
    planned.filePath = staging.plan(*file.file, QString::fromLatin1(MediaStorageService::attachmentsFolderName));
    if (!planned.filePath)
        return planned;
    const PackageFileLookup thumbnail =
        lookUpPackageFile(root, attachment.bundleThumbnailPath, BackupPackagePaths::thumbnailsFolder);
    if (thumbnail.refusal)
        log(QStringLiteral("import left out a thumbnail attachmentId=%1 reason=%2").arg(attachment.id, *thumbnail.refusal));
    if (!thumbnail.file)
        return planned;
    if (const std::optional<QString> refusal = refusalOf(*thumbnail.file)) {
        log(QStringLiteral("import left out a thumbnail attachmentId=%1 reason=%2").arg(attachment.id, *refusal));
        return planned;
    }
    planned.thumbnailPath = staging.plan(*thumbnail.file, QString::fromLatin1(MediaStorageService::thumbnailsFolderName));
    return planned;
}

// Plans the files of every attachment the store does not hold yet. A package file that an earlier
// attachment already took counts as missing: a package names each of its files once.
// `planned` is called after each attachment.
std::vector<PlannedAttachmentFiles> planAttachmentFiles(const TallowMarkExportBundle &bundle, const QString &root,
                                                        DatabaseQueue &queue, ImportStaging &staging,
                                                        const std::function<void()> &planned,
                                                        const std::function<void(const QString &)> &log)
{
    const std::vector<bool> stored = queue.read([&](DatabaseConnection &db) {
        std::vector<bool> found;
        found.reserve(bundle.attachments.size());
        for (const TallowMarkBackupAttachmentRecord &attachment : bundle.attachments)
            found.push_back(db.fetchText("SELECT id FROM attachments WHERE id = ?", {attachment.id}).has_value());
        return found;
    });
    std::vector<PlannedAttachmentFiles> plans(bundle.attachments.size());
    for (size_t index = 0; index < bundle.attachments.size(); ++index) {
        if (!stored[index])
            plans[index] = planFiles(bundle.attachments[index], root, staging, log);
        planned();
    }
    return plans;
}

// Runs work that writes into the data folder; a folder that may not be written is said in the
// import's words rather than the system's, which name a hidden folder of ours.
void writingTheDataFolder(const std::function<void()> &work)
{
    try {
        work();
    } catch (const FileManagerError &error) {
        if (error.errorCode() == EROFS || error.errorCode() == EACCES || error.errorCode() == EPERM)
            throw TallowMarkImportError::dataFolderNotWritable();
        throw;
    }
}

// While a large import writes its items, SQLite keeps more of the file's pages in memory than the
// usual 2 MB: each item goes into a dozen indexes at places far apart, and with a small cache the
// same pages are written out to the log and read back over and over, more often the larger the
// indexes have grown. As much as half the document, whatever its size (an import stays within
// twice its size); the usual size again once the write ends.
class ImportPageCache final {
public:
    ImportPageCache(DatabaseConnection &db, qint64 documentBytes)
        : m_db(db)
        , m_previous(db.fetchInteger("PRAGMA cache_size").value_or(-2000))
    {
        const qint64 kibibytes = documentBytes / 2 / 1024;
        // A negative size is in KiB.
        if (kibibytes > -m_previous)
            setSize(-kibibytes);
    }
    ~ImportPageCache()
    {
        try {
            setSize(m_previous);
        } catch (...) {
            // The connection keeps the larger cache; nothing is lost.
        }
    }
    ImportPageCache(const ImportPageCache &) = delete;
    ImportPageCache &operator=(const ImportPageCache &) = delete;

private:
    void setSize(qint64 size) { m_db.execute("PRAGMA cache_size = " + std::to_string(size)); }

    DatabaseConnection &m_db;
    qint64 m_previous;
};

// About how many pages the connection's cache holds: SQLite counts their bytes, each page with a
// few hundred bytes of its own bookkeeping.
qint64 cachedPages(DatabaseConnection &db, int pageSize)
{
    constexpr int bookkeepingBytes = 256;
    int current = 0;
    int highest = 0;
    if (pageSize <= 0 || sqlite3_db_status(db.handle(), SQLITE_DBSTATUS_CACHE_USED, &current, &highest, 0) != SQLITE_OK)
        return 0;
    return current / (pageSize + bookkeepingBytes);
}

} // namespace

ImportService::ImportService(DatabaseManager &databaseManager, FileManager &fileManager, FileDialogs &fileDialogs,
                             TransferPool &pool)
    : m_databaseManager(databaseManager)
    , m_fileManager(fileManager)
    , m_fileDialogs(fileDialogs)
    , m_pool(pool)
    , m_logger(QStringLiteral("Import"))
{
}

void ImportService::importBackup(QObject *context, TransferProgressHandler progress,
                                 Completion<std::optional<TallowMarkImportSummary>> completion)
{
    QStringList extensions;
    for (const BackupPackageType *type :
         {&BackupPackageType::tallowmarkBackupPackage(), &BackupPackageType::preRenameBackupPackage()}) {
        if (!type->extension.isEmpty())
            extensions.append(type->extension);
    }
    const FileDialogs::OpenRequest request{QCoreApplication::translate("Transfer", "Import TallowMark Backup"), true, true, false, extensions};
    const std::optional<QString> source = m_fileDialogs.chooseItemToOpen(request);
    if (!source) {
        if (completion)
            completion(std::optional<TallowMarkImportSummary>());
        return;
    }
    importBackup(*source, context, std::move(progress),
                 [completion = std::move(completion)](TransferOutcome<TallowMarkImportSummary> outcome) {
                     if (!completion)
                         return;
                     if (outcome)
                         completion(std::optional<TallowMarkImportSummary>(*outcome));
                     else
                         completion(std::unexpected(outcome.error()));
                 });
}

void ImportService::importBackup(const QString &source, QObject *context, TransferProgressHandler progress,
                                 Completion<TallowMarkImportSummary> completion)
{
    m_pool.run<TallowMarkImportSummary>(
        [service = *this, source, progress = TransferWork::postingProgress(context, std::move(progress))](
            const std::stop_token &stop) { return service.importBackupSync(source, progress, stop); },
        {context, std::move(completion)});
}

void ImportService::removeLeftoversOfUnfinishedImports() const
{
    ImportStaging::removeLeftovers(TallowMarkReleaseConfiguration::applicationSupportURL(m_fileManager),
                                   *m_databaseManager.requireQueue(), m_fileManager);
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
                                                        const TransferProgressHandler &progress,
                                                        const std::stop_token &stop) const
{
    const QString root = backupRoot(source);
    const auto kind = TallowMarkDataTransferProgress::Kind::importBackup;
    const QString title = QCoreApplication::translate("Transfer", "Importing backup");
    const QString reading = QCoreApplication::translate("Transfer", "Reading your TallowMark backup…");
    // The document is read, then gone through twice before anything is copied or stored (where the
    // items lie, then each item checked): a phase of its own, in thousandths of the three passes over
    // its bytes, so that a large backup shows its progress from the start.
    constexpr qint64 readingWhole = 1000;
    std::optional<PacedProgress> readingSteps;
    qint64 documentBytes = 0;
    const auto readSoFar = [&](qint64 done, qint64 whole) {
        TransferWork::throwIfStopRequested(stop);
        if (readingSteps && whole > 0)
            readingSteps->advanceTo(readingWhole * done / whole, reading);
    };
    const QByteArray data = BackupDocumentFile::read(
        root + QLatin1Char('/') + QLatin1String(BackupPackagePaths::documentName),
        [&](qint64 bytesRead, qint64 size) {
            documentBytes = std::max(size, bytesRead);
            if (!readingSteps && documentBytes >= phaseWorthyBytes) {
                readingSteps.emplace(progress, kind, title, readingWhole);
                readingSteps->tell(reading);
            }
            readSoFar(bytesRead, 3 * documentBytes);
        });
    documentBytes = data.size();
    const auto checking = [&](qint64 done, qint64 whole) { readSoFar(documentBytes + done, documentBytes + whole); };
    // The items stay in the document's text until each is stored: a backup of many items is never
    // held twice over in memory.
    BackupItemStream document(data, checking);
    if (readingSteps)
        readingSteps->advanceTo(readingWhole, reading);
    TallowMarkExportBundle &bundle = document.bundle();
    const qint64 itemCount = document.itemCount();

    const qint64 total = static_cast<qint64>(bundle.projects.size() + bundle.contexts.size() + bundle.attachments.size()
                                             + bundle.contextProjectLinks.size())
        + itemCount;
    const qint64 stepTotal = std::max<qint64>(1, total);
    TallowMarkDiagnostics::log(QStringLiteral("import started source=%1 contexts=%2 items=%3 attachments=%4")
                                   .arg(root)
                                   .arg(bundle.contexts.size())
                                   .arg(itemCount)
                                   .arg(bundle.attachments.size()),
                               importLogPrefix, m_logger);
    PacedProgress steps(progress, kind, title, stepTotal);
    steps.tell(reading);

    TallowMarkImportSummary summary;
    try {
        const QString dataFolder = TallowMarkReleaseConfiguration::applicationSupportURL(m_fileManager);
        const std::shared_ptr<DatabaseQueue> queue = m_databaseManager.requireQueue();
        // A store that may only be read says so before anything is copied for it.
        queue->refuseWriteWhenReadOnly();

        // Files first, outside the write: the store stays free for everyone else meanwhile.
        std::optional<ImportStaging> staging;
        // Held from the staged copies until they lie in place, so that no leftover sweep of another
        // program on the folder takes them for leftovers meanwhile.
        std::optional<DataFolderLock> heldFolder;
        writingTheDataFolder([&] {
            m_fileManager.createDirectory(dataFolder + QLatin1Char('/') + QLatin1String(MediaStorageService::attachmentsFolderName));
            m_fileManager.createDirectory(dataFolder + QLatin1Char('/') + QLatin1String(MediaStorageService::thumbnailsFolderName));
            ImportStaging::removeLeftovers(dataFolder, *queue, m_fileManager);
            heldFolder.emplace(dataFolder, DataFolderLock::Mode::shared, DataFolderLock::Wait::yes);
            staging.emplace(dataFolder, m_fileManager);
        });
        // Left-out attachments are worth a warning whether or not the developer mode is on.
        const auto log = [this](const QString &line) {
            TallowMarkDiagnostics::log(line, importLogPrefix, m_logger, TallowMarkDiagnosticsLevel::warning);
        };
        // The package's images are looked at and copied before any row is written: with many of
        // them, or large ones, a phase of its own, told by the attachment and by the file.
        const QString importingMedia = QCoreApplication::translate("Transfer", "Importing media…");
        const qint64 attachmentCount = static_cast<qint64>(bundle.attachments.size());
        qint64 namedFiles = 0;
        qint64 namedBytes = 0;
        for (const TallowMarkBackupAttachmentRecord &attachment : bundle.attachments) {
            namedFiles += (attachment.bundleFilePath ? 1 : 0) + (attachment.bundleThumbnailPath ? 1 : 0);
            // The package's word, bounded: it only decides whether the copies are told.
            namedBytes = std::min(mediaWorthyBytes, namedBytes + std::clamp<qint64>(attachment.fileSize.value_or(0), 0, mediaWorthyBytes));
        }
        std::optional<PacedProgress> mediaSteps;
        if (attachmentCount >= mediaWorthyAttachments || namedBytes >= mediaWorthyBytes) {
            mediaSteps.emplace(progress, kind, title, attachmentCount + namedFiles);
            mediaSteps->tell(importingMedia);
        }
        const std::vector<PlannedAttachmentFiles> files = planAttachmentFiles(
            bundle, root, *queue, *staging,
            [&] {
                TransferWork::throwIfStopRequested(stop);
                if (mediaSteps)
                    mediaSteps->advance(importingMedia);
            },
            log);
        // Files named but not taken in are passed at once; each copy is a step.
        if (mediaSteps)
            mediaSteps->advanceTo(attachmentCount + namedFiles - staging->plannedFileCount(), importingMedia);
        writingTheDataFolder([&] {
            staging->copyPlannedFiles(stop, [&] {
                if (mediaSteps)
                    mediaSteps->advance(importingMedia);
            });
        });

        QStringList committedFiles;
        // The commit of many items, and the copy of its log into the file, take seconds of their own:
        // a step of their own, told from the pages they write, each file synced in parts as it goes.
        const QString saving = QCoreApplication::translate("Transfer", "Saving the imported memories…");
        std::optional<CommitProgress> commit;
        std::optional<CommitSyncSteps> commitSyncs;
        std::optional<PacedProgress> savingSteps;
        const PageWriteWatch watch([&](PageWriteWatch::File file, qint64 offset, int bytes) {
            if (!commit)
                return PageWriteWatch::Then::carryOn;
            commit->written(file, offset, bytes);
            if (savingSteps)
                savingSteps->advanceTo(commit->done(), saving);
            // The pages a full cache spills into the log while the records are written are synced
            // in parts too: otherwise the commit's first sync waited for all of them (2.4 s at a
            // million items with no step).
            return commitSyncs->written(file, offset);
        });
        queue->write([&](DatabaseConnection &db) {
            const int pageSize = int(db.fetchInteger("PRAGMA page_size").value_or(0));
            commit.emplace(pageSize);
            commitSyncs.emplace(pageSize);
            const ImportPageCache cache(db, data.size());
            QHash<QString, QString> projectIDs;
            QHash<QString, QString> contextIDs;
            const auto handled = [&](const QString &detail) {
                TransferWork::throwIfStopRequested(stop);
                steps.advance(detail);
            };

            for (const ProjectRecord &project : bundle.projects) {
                if (const auto stored = existingProjectID(project, db)) {
                    projectIDs.insert(project.id, *stored);
                    ++summary.skippedDuplicates;
                } else {
                    insertRecord(db, project, QStringLiteral("project"));
                    projectIDs.insert(project.id, project.id);
                    ++summary.projectsImported;
                }
                handled(QCoreApplication::translate("Transfer", "Importing projects…"));
            }

            for (ContextRecord &context : bundle.contexts) {
                if (const auto stored = existingContextID(context, db)) {
                    contextIDs.insert(context.id, *stored);
                    ++summary.skippedDuplicates;
                } else {
                    // An icon path names a file of the machine that wrote the package.
                    context.iconPath.reset();
                    // Cut as a captured title is: every later comparison and drawing of it stays short.
                    context.title = OutsideText::cappedToLength(context.title, OutsideText::maximumTitleLength);
                    insertRecord(db, context, QStringLiteral("context"));
                    contextIDs.insert(context.id, context.id);
                    ++summary.contextsImported;
                }
                handled(QCoreApplication::translate("Transfer", "Importing contexts…"));
            }

            document.forEachItem([&](NoteRecord &note) {
                note.contextId = remapped(contextIDs, note.contextId);
                if (note.projectId)
                    note.projectId = remapped(projectIDs, *note.projectId);
                if (const std::optional<NoteRecord> stored =
                        db.fetchOne<NoteRecord>("SELECT * FROM notes WHERE id = ?", {note.id})) {
                    // Only the same item is a duplicate; another under its id stays as stored.
                    ++(sameItem(*stored, note) ? summary.skippedDuplicates : summary.differingRecordsKept);
                } else {
                    note.faviconPath.reset();
                    insertRecord(db, note, QStringLiteral("item"));
                    ++summary.notesImported;
                }
                handled(QCoreApplication::translate("Transfer", "Importing notes…"));
            });

            for (size_t index = 0; index < bundle.attachments.size(); ++index) {
                const TallowMarkBackupAttachmentRecord &attachment = bundle.attachments[index];
                const PlannedAttachmentFiles &planned = files[index];
                const QString contextId = remapped(contextIDs, attachment.contextId);
                if (const std::optional<AttachmentRecord> stored =
                        db.fetchOne<AttachmentRecord>("SELECT * FROM attachments WHERE id = ?", {attachment.id})) {
                    // The files' paths are this machine's; the rest tells the same image from another.
                    const bool same = stored->noteId == attachment.noteId && stored->contextId == contextId
                        && stored->mimeType == attachment.mimeType && stored->width == attachment.width
                        && stored->height == attachment.height && stored->fileSize == attachment.fileSize
                        && sameSecond(stored->createdAt, attachment.createdAt)
                        && sameSecond(stored->updatedAt, attachment.updatedAt);
                    ++(same ? summary.skippedDuplicates : summary.differingRecordsKept);
                    handled(QCoreApplication::translate("Transfer", "Importing media…"));
                    continue;
                }
                // The item stays, caption and all; only its image is not there to take in.
                if (!planned.filePath && !planned.refusal) {
                    ++summary.missingImages;
                    log(QStringLiteral("import found no image for an attachment attachmentId=") + attachment.id);
                    handled(QCoreApplication::translate("Transfer", "Importing media…"));
                    continue;
                }
                std::optional<QString> refusal = planned.refusal;
                // An image belongs to the context of its item; one that names another context would
                // show where its item is not.
                if (const auto itemContext = db.fetchText("SELECT context_id FROM notes WHERE id = ?", {attachment.noteId});
                    !refusal && itemContext && *itemContext != contextId)
                    refusal = QStringLiteral("its item belongs to another context");
                if (refusal) {
                    ++summary.skippedAttachments;
                    log(QStringLiteral("import left out an attachment attachmentId=%1 reason=%2").arg(attachment.id, *refusal));
                    handled(QCoreApplication::translate("Transfer", "Importing media…"));
                    continue;
                }
                const AttachmentRecord record{attachment.id,
                                              attachment.noteId,
                                              contextId,
                                              *planned.filePath,
                                              planned.thumbnailPath,
                                              attachment.mimeType,
                                              attachment.width,
                                              attachment.height,
                                              attachment.fileSize,
                                              attachment.createdAt,
                                              attachment.updatedAt};
                insertRecord(db, record, QStringLiteral("attachment"));
                committedFiles.append(*planned.filePath);
                if (planned.thumbnailPath)
                    committedFiles.append(*planned.thumbnailPath);
                ++summary.attachmentsImported;
                handled(QCoreApplication::translate("Transfer", "Importing media…"));
            }

            for (TallowMarkContextProjectLinkRecord &link : bundle.contextProjectLinks) {
                link.contextId = remapped(contextIDs, link.contextId);
                link.projectId = remapped(projectIDs, link.projectId);
                if (db.fetchText("SELECT id FROM context_project_links WHERE id = ?", {link.id})
                    || db.fetchText("SELECT id FROM context_project_links WHERE context_id = ? AND project_id = ?",
                                    {link.contextId, link.projectId})) {
                    ++summary.skippedDuplicates;
                } else {
                    insertRecord(db, link, QStringLiteral("project link"));
                    ++summary.contextProjectLinksImported;
                }
                handled(QCoreApplication::translate("Transfer", "Linking projects…"));
            }
            if (data.size() >= phaseWorthyBytes) {
                savingSteps.emplace(progress, kind, title, CommitProgress::whole);
                savingSteps->tell(saving);
                commit->commitStarts(cachedPages(db, pageSize));
            }
        });
        if (savingSteps)
            savingSteps->advanceTo(CommitProgress::whole, saving);
        // Then the images are moved into place: tens of thousands take seconds, told file by file.
        std::optional<PacedProgress> movingSteps;
        if (savingSteps && !committedFiles.isEmpty()) {
            movingSteps.emplace(progress, kind, title, committedFiles.size() + staging->folderCount());
            movingSteps->tell(saving);
        }
        staging->moveIn(committedFiles, [&] {
            if (movingSteps)
                movingSteps->advance(saving);
        });
        staging->removeEmptiedFolders([&] {
            if (movingSteps)
                movingSteps->advance(saving);
        });
    } catch (...) {
        TallowMarkDiagnostics::log(QStringLiteral("import failed source=%1 error=%2")
                                       .arg(root, TransferWork::description(std::current_exception())),
                                   importLogPrefix, m_logger, TallowMarkDiagnosticsLevel::error);
        throw;
    }

    TallowMarkDiagnostics::log(
        QStringLiteral("import completed source=%1 contextsImported=%2 notesImported=%3 attachmentsImported=%4 "
                       "skippedDuplicates=%5")
            .arg(root)
            .arg(summary.contextsImported)
            .arg(summary.notesImported)
            .arg(summary.attachmentsImported)
            .arg(summary.skippedDuplicates)
            + (summary.missingImages > 0 ? QStringLiteral(" missingImages=%1").arg(summary.missingImages) : QString())
            + (summary.skippedAttachments > 0 ? QStringLiteral(" skippedAttachments=%1").arg(summary.skippedAttachments)
                                              : QString())
            + (summary.differingRecordsKept > 0
                   ? QStringLiteral(" differingRecordsKept=%1").arg(summary.differingRecordsKept)
                   : QString()),
        importLogPrefix, m_logger, TallowMarkDiagnosticsLevel::warning);
    return summary;
}

} // namespace tallowmark
