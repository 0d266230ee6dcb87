#pragma once

#include "platform/FileManager.h"
#include "transfer/PackageFile.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stop_token>

namespace tallowmark {

class DatabaseQueue;

// The files one import takes in. They are copied into a private folder of ours under the data
// folder ("<data>/.ImportStaging/<UUID>/Attachments|Thumbnails/<final name>") before any row is
// written, and moved to their final place once the rows are committed, so the write transaction
// holds no file work. Whatever was not moved in goes with the object; the leftovers of a run that
// ended mid-import are swept by removeLeftovers() before the next one.
class ImportStaging final {
public:
    // The data folder ("<Application Support>/TallowMark").
    ImportStaging(const QString &dataFolder, const FileManager &fileManager);
    ~ImportStaging();

    ImportStaging(const ImportStaging &) = delete;
    ImportStaging &operator=(const ImportStaging &) = delete;

    // Plans the copy of a checked package image into a folder of the data folder ("Attachments" or
    // "Thumbnails") and gives the path it will have there: its own name while that is free, else
    // with a UUID added. A package file is taken in once: asked again, it gives nothing.
    std::optional<QString> plan(const PackageFile &source, const QString &folderName);

    // The files planned.
    qint64 plannedFileCount() const { return m_order.size(); }

    // Copies every planned file into the staging folder, once the disk is known to have room for
    // all of them with room to spare (a tenth of the disk, at most a GiB; else
    // TallowMarkImportError::notEnoughSpace, with nothing copied). Each file is
    // opened again and copied from what was opened, and only when it is still the regular file that
    // was checked, an image of at most PackageFile::maximumAttachmentBytes; otherwise
    // TallowMarkImportError::packageChanged, and nothing planned stays. `copied` is called after
    // each file.
    void copyPlannedFiles(const std::stop_token &stop, const std::function<void()> &copied = {});

    // After the rows that name them are committed: moves the staged files of these final paths into
    // place, calling `moved` after each. A file that cannot move is logged and left for the sweep.
    void moveIn(const QStringList &finalPaths, const std::function<void()> &moved = {});
    // Then removes the staging's folders that are empty now, calling `removed` after each of its
    // folderCount(): emptied of tens of thousands of files, each takes a while to go (1.2 s for two
    // at a million items).
    qsizetype folderCount() const;
    void removeEmptiedFolders(const std::function<void()> &removed);

    // Removes what earlier runs left in the staging folder, except folders of imports running in this
    // process; a staged file whose final place is free while a stored attachment names it (the run
    // ended between the commit and the move) is moved in first. An empty staging folder goes too.
    static void removeLeftovers(const QString &dataFolder, DatabaseQueue &queue, const FileManager &fileManager);

    static constexpr const char *stagingFolderName = ".ImportStaging";

private:
    struct PlannedFile {
        QString source;
        PackageFile::Identity identity;
        qint64 size = 0;
        QString stagedPath;
        QString finalPath;
    };

    qint64 plannedBytes() const;

    QString m_dataFolder;
    QString m_folder;
    const FileManager &m_fileManager;
    QHash<QString, PlannedFile> m_bySource;
    QHash<QString, QString> m_stagedByFinal;
    QStringList m_order;
};

} // namespace tallowmark
