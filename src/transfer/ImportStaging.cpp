#include "transfer/ImportStaging.h"

#include "platform/Logger.h"
#include "store/DataFolderLock.h"
#include "store/DatabaseQueue.h"
#include "store/TallowMarkDiagnostics.h"
#include "transfer/TallowMarkImportError.h"
#include "transfer/TransferDestination.h"
#include "transfer/TransferFileNames.h"
#include "transfer/TransferWork.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

namespace tallowmark {

namespace {

// Staging folders of imports running in this process, which no sweep may touch.
QMutex g_inUseMutex;
QSet<QString> g_inUse;

void log(const QString &message, TallowMarkDiagnosticsLevel level = TallowMarkDiagnosticsLevel::verbose)
{
    static const Logger logger(QStringLiteral("Import"));
    TallowMarkDiagnostics::log(message, QStringLiteral("[TallowMarkImport]"), logger, level);
}

QString stagingRoot(const QString &dataFolder)
{
    return dataFolder + QLatin1Char('/') + QLatin1String(ImportStaging::stagingFolderName);
}

QStringList entries(const QString &folder, QDir::Filters filters)
{
    return QDir(folder).entryList(filters | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
}

// The staging folder itself once nothing is left in it and no import of this process uses it; a
// folder that still holds something stays (rmdir removes only an empty one).
void removeEmptyStagingRoot(const QString &dataFolder)
{
    QMutexLocker lock(&g_inUseMutex);
    if (g_inUse.isEmpty())
        QDir().rmdir(stagingRoot(dataFolder));
}

// An import never fills the disk: the system and every other program need room too. A tenth of a
// small disk, a GiB of a large one.
qint64 spaceKeptFree(std::optional<qint64> diskSize)
{
    constexpr qint64 oneGiB = 1024LL * 1024 * 1024;
    return diskSize ? std::min(oneGiB, *diskSize / 10) : 0;
}

} // namespace

ImportStaging::ImportStaging(const QString &dataFolder, const FileManager &fileManager)
    : m_dataFolder(dataFolder)
    , m_folder(stagingRoot(dataFolder) + QLatin1Char('/') + TransferFileNames::newUUIDString())
    , m_fileManager(fileManager)
{
    {
        QMutexLocker lock(&g_inUseMutex);
        g_inUse.insert(m_folder);
    }
    m_fileManager.createDirectory(m_folder);
}

ImportStaging::~ImportStaging()
{
    TransferDestination::removeItemQuietly(m_folder);
    {
        QMutexLocker lock(&g_inUseMutex);
        g_inUse.remove(m_folder);
    }
    removeEmptyStagingRoot(m_dataFolder);
}

std::optional<QString> ImportStaging::plan(const PackageFile &file, const QString &folderName)
{
    const QString &source = file.path();
    if (m_bySource.contains(source))
        return std::nullopt;
    // Names within one package folder differ, so only files already in the data folder can clash.
    const QString finalPath = TransferFileNames::uniqueDestinationPath(
        TransferFileNames::lastPathComponent(source), m_dataFolder + QLatin1Char('/') + folderName, m_fileManager);
    const QString stagedPath =
        m_folder + QLatin1Char('/') + folderName + QLatin1Char('/') + TransferFileNames::lastPathComponent(finalPath);
    m_bySource.insert(source, {source, file.identity(), file.size(), stagedPath, finalPath});
    m_stagedByFinal.insert(finalPath, stagedPath);
    m_order.append(source);
    return finalPath;
}

qint64 ImportStaging::plannedBytes() const
{
    qint64 bytes = 0;
    for (const PlannedFile &planned : m_bySource)
        bytes += planned.size;
    return bytes;
}

void ImportStaging::copyPlannedFiles(const std::stop_token &stop, const std::function<void()> &copied)
{
    const qint64 needed = plannedBytes();
    const std::optional<qint64> available = m_fileManager.availableCapacity(m_folder);
    const qint64 keptFree = spaceKeptFree(m_fileManager.totalCapacity(m_folder));
    if (available && needed > *available - keptFree)
        throw TallowMarkImportError::notEnoughSpace(needed, *available, keptFree);

    for (const QString &source : std::as_const(m_order)) {
        TransferWork::throwIfStopRequested(stop);
        const PlannedFile &planned = m_bySource[source];
        // Whoever can write to the package may have swapped the file since it was checked: only the
        // file that was checked is taken, read from what this open found.
        std::optional<PackageFile> file;
        try {
            file.emplace(planned.source);
        } catch (const FileManagerError &) {
            throw TallowMarkImportError::packageChanged();
        }
        if (file->identity() != planned.identity || file->size() > PackageFile::maximumAttachmentBytes
            || !file->hasImageHeader())
            throw TallowMarkImportError::packageChanged();
        m_fileManager.createDirectory(QFileInfo(planned.stagedPath).absolutePath());
        file->copyTo(planned.stagedPath, m_fileManager);
        if (copied)
            copied();
    }
}

void ImportStaging::moveIn(const QStringList &finalPaths, const std::function<void()> &moved)
{
    for (const QString &finalPath : finalPaths) {
        try {
            m_fileManager.moveItem(m_stagedByFinal.value(finalPath), finalPath);
        } catch (const FileManagerError &error) {
            log(QStringLiteral("import could not move a file into place; error=") + QString::fromUtf8(error.what()), TallowMarkDiagnosticsLevel::error);
        }
        if (moved)
            moved();
    }
}

qsizetype ImportStaging::folderCount() const
{
    return entries(m_folder, QDir::Dirs).size();
}

void ImportStaging::removeEmptiedFolders(const std::function<void()> &removed)
{
    for (const QString &name : entries(m_folder, QDir::Dirs)) {
        // Only an empty one: whatever could not move goes with the staging.
        QDir(m_folder).rmdir(name);
        removed();
    }
}

void ImportStaging::removeLeftovers(const QString &dataFolder, DatabaseQueue &queue, const FileManager &fileManager)
{
    // Another program's import on the same folder holds it meanwhile: its staging is no leftover.
    const DataFolderLock alone(dataFolder, DataFolderLock::Mode::exclusive);
    if (!alone.isHeld())
        return;
    const QString root = stagingRoot(dataFolder);
    QStringList leftovers;
    {
        QMutexLocker lock(&g_inUseMutex);
        for (const QString &name : entries(root, QDir::AllEntries)) {
            if (!g_inUse.contains(root + QLatin1Char('/') + name))
                leftovers.append(root + QLatin1Char('/') + name);
        }
    }
    if (leftovers.isEmpty()) {
        removeEmptyStagingRoot(dataFolder);
        return;
    }

    const QSet<QString> storedPaths = queue.read([](DatabaseConnection &db) {
        QSet<QString> paths;
        db.forEachRow("SELECT file_path, thumbnail_path FROM attachments", {}, [&](const DatabaseRow &row) {
            paths.insert(row.text(0));
            if (const auto thumbnail = row.optionalText(1))
                paths.insert(*thumbnail);
            return true;
        });
        return paths;
    });
    for (const QString &leftover : std::as_const(leftovers)) {
        for (const QString &folderName : entries(leftover, QDir::Dirs)) {
            for (const QString &name : entries(leftover + QLatin1Char('/') + folderName, QDir::Files)) {
                const QString finalPath = dataFolder + QLatin1Char('/') + folderName + QLatin1Char('/') + name;
                if (!storedPaths.contains(finalPath) || fileManager.exists(finalPath))
                    continue;
                try {
                    fileManager.moveItem(leftover + QLatin1Char('/') + folderName + QLatin1Char('/') + name, finalPath);
                } catch (const FileManagerError &) {
                    // Removed with its folder below; the row keeps naming a missing file, as before.
                }
            }
        }
        TransferDestination::removeItemQuietly(leftover);
        log(QStringLiteral("import removed an unfinished import's files path=") + leftover);
    }
    removeEmptyStagingRoot(dataFolder);
}

} // namespace tallowmark
