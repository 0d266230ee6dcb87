#include "transfer/TransferDestination.h"

#include "platform/RegularFile.h"
#include "store/TallowMarkReleaseConfiguration.h"
#include "transfer/BackupPackagePaths.h"
#include "transfer/TransferFileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>

namespace tallowmark {

TallowMarkDestinationError TallowMarkDestinationError::notOurFolder(const QString &path)
{
    return TallowMarkDestinationError(
        QStringLiteral("“%1” is a folder that is not a TallowMark backup or Markdown export, so it was not replaced. "
                       "Choose another name.")
            .arg(TransferFileNames::lastPathComponent(path))
            .toStdString());
}

namespace TransferDestination {

namespace {

const QString replacedPrefix = QStringLiteral(".TallowMarkReplaced-");

QString stagingPrefix(StagingFolder::Kind kind)
{
    switch (kind) {
    case StagingFolder::Kind::backup:
        return QStringLiteral(".TallowMarkBackup-");
    case StagingFolder::Kind::markdownExport:
        return QStringLiteral(".TallowMarkMarkdownExport-");
    }
    return {};
}

// Exactly the names of the folders an export makes beside its destination.
bool isOurSiblingName(const QString &name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(?:%1|%2|%3)[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$")
            .arg(QRegularExpression::escape(stagingPrefix(StagingFolder::Kind::backup)),
                 QRegularExpression::escape(stagingPrefix(StagingFolder::Kind::markdownExport)),
                 QRegularExpression::escape(replacedPrefix)));
    return pattern.match(name).hasMatch();
}

QString siblingPath(const QString &destination, const QString &name)
{
    return QFileInfo(destination).absolutePath() + QLatin1Char('/') + name;
}

// Beside a former item moved aside, a note of the name it came from: a replacement that ends between
// its two moves (where the file system cannot swap) leaves the destination empty, and the next sweep
// puts the former item back by this note instead of deleting it.
const QString replacedNoteSuffix = QStringLiteral(".destination");

bool isReplacedNoteName(const QString &name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^%1[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}%2$")
            .arg(QRegularExpression::escape(replacedPrefix), QRegularExpression::escape(replacedNoteSuffix)));
    return pattern.match(name).hasMatch();
}

// The name a note names, when it is one plain name.
std::optional<QString> notedDestinationName(const QString &notePath)
{
    try {
        const QString name = QString::fromUtf8(RegularFile::read(notePath, 4096));
        if (FileManager::isPlainFileName(name))
            return name;
    } catch (const FileManagerError &) {
    }
    return std::nullopt;
}

// Puts back every former item that a replacement moved aside and never followed with the new one,
// where its destination is still empty. Gives the items that must stay (they could not be put back).
QSet<QString> restoreFormerItems(const QDir &folder)
{
    QSet<QString> kept;
    const FileManager fileManager;
    for (const QString &noteName : folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (!isReplacedNoteName(noteName))
            continue;
        const QString notePath = folder.filePath(noteName);
        const QString asideName = noteName.chopped(replacedNoteSuffix.size());
        const QFileInfo aside(folder.filePath(asideName));
        if (aside.exists() && !aside.isSymLink()) {
            // A replacement still running holds its former folder.
            FolderLock lock;
            if (aside.isDir()) {
                lock = FolderLock(aside.absoluteFilePath());
                if (!lock.isHeld()) {
                    kept.insert(asideName);
                    continue;
                }
            }
            const std::optional<QString> destinationName = notedDestinationName(notePath);
            if (destinationName && !fileManager.exists(folder.filePath(*destinationName))) {
                try {
                    fileManager.moveItem(aside.absoluteFilePath(), folder.filePath(*destinationName));
                } catch (const FileManagerError &) {
                    kept.insert(asideName);
                    continue;
                }
            }
        }
        removeItemQuietly(notePath);
    }
    return kept;
}

// Sweeping and creating-then-locking run one at a time in this process, so that no export sweeps
// another's folder between its creation and its lock.
QMutex &stagingMutex()
{
    static QMutex mutex;
    return mutex;
}

bool isRegularFile(const QFileInfo &info)
{
    return info.isFile() && !info.isSymLink();
}

// What file managers leave in the folders they show.
bool isSystemFile(const QFileInfo &info)
{
    static const QSet<QString> names{QStringLiteral(".DS_Store"), QStringLiteral(".localized"), QStringLiteral(".directory"),
                                     QStringLiteral("Thumbs.db"), QStringLiteral("desktop.ini")};
    return isRegularFile(info) && (names.contains(info.fileName()) || info.fileName().startsWith(QLatin1String("._")));
}

QFileInfoList children(const QString &folder)
{
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A real folder holding regular files only, each named as `accepts` allows.
bool holdsOnlyFiles(const QFileInfo &folder, const std::function<bool(const QString &)> &accepts)
{
    if (folder.isSymLink() || !folder.isDir())
        return false;
    const QFileInfoList files = children(folder.absoluteFilePath());
    return std::all_of(files.begin(), files.end(), [&](const QFileInfo &file) {
        return isSystemFile(file) || (isRegularFile(file) && accepts(file.fileName()));
    });
}

bool anyName(const QString &)
{
    return true;
}

bool isBackupPackage(const QFileInfoList &entries)
{
    bool hasDocument = false;
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (name == QLatin1String(BackupPackagePaths::documentName) && isRegularFile(entry))
            hasDocument = true;
        else if ((name == QLatin1String(BackupPackagePaths::attachmentsFolder)
                  || name == QLatin1String(BackupPackagePaths::thumbnailsFolder))
                 && holdsOnlyFiles(entry, anyName))
            continue;
        else if (!isSystemFile(entry))
            return false;
    }
    return hasDocument;
}

bool isMarkdownExport(const QFileInfoList &entries)
{
    static const QSet<QString> kindFolders{QStringLiteral("Projects"), QStringLiteral("Websites"), QStringLiteral("Apps")};
    const auto isMarkdownFile = [](const QString &name) { return name.endsWith(QLatin1String(".md")); };
    bool hasMedia = false;
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (name == QLatin1String("Media") && holdsOnlyFiles(entry, anyName))
            hasMedia = true;
        else if (kindFolders.contains(name) && holdsOnlyFiles(entry, isMarkdownFile))
            continue;
        else if (!isSystemFile(entry))
            return false;
    }
    return hasMedia;
}

// Removes the folders in `folder` that an export made and that no running export holds: those left
// by an export that ended without cleaning up. Links are left alone. Gives what had to stay.
QSet<QString> sweepStaleSiblings(const QDir &folder)
{
    const QSet<QString> kept = restoreFormerItems(folder);
    for (const QString &name : folder.entryList(QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot)) {
        if (!isOurSiblingName(name) || kept.contains(name))
            continue;
        const QString path = folder.filePath(name);
        // A running export holds its own folders. This one is held while it is removed, so that no
        // other export's sweep works on it at the same time.
        const FolderLock lock(path);
        if (lock.isHeld())
            removeItemQuietly(path);
    }
    return kept;
}

// While a replacement has moved the former item aside, a note in the data folder names the folder it
// lies in: a program that ends there is not the one that exports next into that folder, so the next
// start looks there. Nothing when the data folder is unknown.
std::optional<QString> replacementJournalFolder(const FileManager &fileManager)
{
    const std::optional<QString> base = fileManager.applicationSupportDirectory();
    if (!base)
        return std::nullopt;
    return *base + QLatin1Char('/') + QLatin1String(TallowMarkReleaseConfiguration::applicationSupportFolderName)
        + QStringLiteral("/.InterruptedReplacements");
}

// Notes the replacement that moves an item aside to `aside`; gives the note's path, nothing when it
// could not be written (the note beside the item still lets the next export there put it back).
std::optional<QString> journalReplacement(const QString &aside, const FileManager &fileManager)
{
    const std::optional<QString> folder = replacementJournalFolder(fileManager);
    if (!folder)
        return std::nullopt;
    const QString entry = *folder + QLatin1Char('/') + QFileInfo(aside).fileName();
    // Only inside a data folder that exists: an export makes none.
    QDir().mkdir(*folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    try {
        FileManager::writeAtomically(entry, {QFileInfo(aside).absolutePath().toUtf8()}, true);
    } catch (const FileManagerError &) {
        return std::nullopt;
    }
    return entry;
}

} // namespace

StagingFolder::StagingFolder(const QString &destination, Kind kind, const FileManager &fileManager)
    : m_destination(destination)
    , m_path(siblingPath(destination, stagingPrefix(kind) + TransferFileNames::newUUIDString()))
    , m_fileManager(fileManager)
{
    const QMutexLocker locker(&stagingMutex());
    sweepStaleSiblings(QFileInfo(destination).absoluteDir());
    m_fileManager.createDirectory(m_path);
    m_lock = FolderLock(m_path);
    if (!m_lock.isHeld()) {
        removeItemQuietly(m_path);
        throw FileManagerError(QStringLiteral("Couldn't lock “%1”.").arg(m_path).toStdString());
    }
}

StagingFolder::~StagingFolder()
{
    if (!m_placed)
        removeItemQuietly(m_path);
}

void StagingFolder::moveToDestination()
{
    replaceItem(m_destination, m_path, m_fileManager);
    m_placed = true;
}

bool isReplaceable(const QString &destination)
{
    const QFileInfo info(destination);
    if (!info.exists() || info.isSymLink() || !info.isDir())
        return true;
    const QFileInfoList entries = children(destination);
    return entries.isEmpty() || isBackupPackage(entries) || isMarkdownExport(entries);
}

void checkReplaceable(const QString &destination)
{
    if (!isReplaceable(destination))
        throw TallowMarkDestinationError::notOurFolder(destination);
}

void replaceItem(const QString &destination, const QString &stagingFolder, const FileManager &fileManager)
{
    if (!fileManager.exists(destination)) {
        fileManager.moveItem(stagingFolder, destination);
        return;
    }
    checkReplaceable(destination);
    // After the swap the former item lies under the staging name, which nobody holds any more.
    if (fileManager.exchangeItems(stagingFolder, destination)) {
        removeItemQuietly(stagingFolder);
        return;
    }

    const QString aside = siblingPath(destination, replacedPrefix + TransferFileNames::newUUIDString());
    const QString note = aside + replacedNoteSuffix;
    // Written, and flushed to disk, before anything moves: a crash between the two moves below must
    // not leave a hidden former item that the next sweep takes for a leftover.
    FileManager::writeAtomically(note, {QFileInfo(destination).fileName().toUtf8()}, true);
    const std::optional<QString> journal = journalReplacement(aside, fileManager);
    const auto finished = [&] {
        removeItemQuietly(note);
        if (journal) {
            removeItemQuietly(*journal);
            QDir().rmdir(QFileInfo(*journal).absolutePath());
        }
    };
    // Held while it lies aside, so that another export's sweep leaves it alone.
    const FolderLock formerLock(destination);
    try {
        fileManager.moveItem(destination, aside);
    } catch (...) {
        finished();
        throw;
    }
    try {
        fileManager.moveItem(stagingFolder, destination);
    } catch (...) {
        try {
            fileManager.moveItem(aside, destination);
            finished();
        } catch (...) {
            // The former item stays beside the destination under its hidden name, with its notes, for
            // the next start or export there to put back; the first error is the one to report.
        }
        throw;
    }
    removeItemQuietly(aside);
    finished();
}

void restoreInterruptedReplacements(const FileManager &fileManager)
{
    const std::optional<QString> journalFolder = replacementJournalFolder(fileManager);
    if (!journalFolder)
        return;
    const QDir journal(*journalFolder);
    const QMutexLocker locker(&stagingMutex());
    for (const QString &entry : journal.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        // Entries are named as the items they note; anything else is no entry of ours.
        if (!isOurSiblingName(entry))
            continue;
        QString folder;
        try {
            folder = QString::fromUtf8(RegularFile::read(journal.filePath(entry), 4096));
        } catch (const FileManagerError &) {
            continue;
        }
        const QFileInfo folderInfo(folder);
        if (folderInfo.isAbsolute() && folderInfo.isDir() && !folderInfo.isSymLink()
            && sweepStaleSiblings(QDir(folder)).contains(entry))
            continue;
        removeItemQuietly(journal.filePath(entry));
    }
    QDir().rmdir(*journalFolder);
}

void removeItemQuietly(const QString &path)
{
    std::error_code error;
    std::filesystem::remove_all(FileManager::nativePath(path), error);
}

void removeItem(const QString &path)
{
    FileManager().removeItem(path);
}

void copyItemIfPresent(const QString &fromPath, const QString &to, const FileManager &fileManager)
{
    if (fileManager.exists(to))
        removeItem(to);
    // A stored file that is a link is copied as the file it names, never as a link.
    const QFileInfo source(fromPath);
    fileManager.copyItem(source.isSymLink() ? source.canonicalFilePath() : fromPath, to);
}

void writeFileAtomically(const QString &path, QByteArrayList pieces,
                         const std::function<void(qint64, qint64)> &wrote)
{
    // No fsync: the file lies in a staging folder that appears at its destination only by a later rename.
    FileManager::writeAtomically(path, std::move(pieces), false, wrote);
}

bool isFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

} // namespace TransferDestination

} // namespace tallowmark
