#pragma once

#include "platform/FileManager.h"
#include "platform/FolderLock.h"

#include <QByteArrayList>
#include <QString>

#include <functional>
#include <stdexcept>

namespace tallowmark {

// A chosen destination that must not be replaced: a folder that is neither a backup package
// nor a Markdown export written by TallowMark.
class TallowMarkDestinationError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    static TallowMarkDestinationError notOurFolder(const QString &path);
};

// Staging and replacing an export's destination. The staging folder lies beside the destination,
// on the same file system, so the final rename cannot fail for crossing devices; a former item at
// the destination is swapped with the new one in one step and deleted only then.
namespace TransferDestination {

// The folder an export is built in: hidden beside the destination, named by its kind and an
// upper-case UUID (".TallowMarkBackup-<UUID>", ".TallowMarkMarkdownExport-<UUID>"), and locked for
// as long as this object lives. Creating one first sweeps the folders of exactly such names, and
// ".TallowMarkReplaced-<UUID>", that no running export holds: those left beside the destination by
// an export that crashed; a former item whose destination is empty is put back there first (see
// replaceItem). Unless it was put in place, the folder is removed when this object goes.
class StagingFolder final {
public:
    enum class Kind { backup, markdownExport };

    StagingFolder(const QString &destination, Kind kind, const FileManager &fileManager);
    ~StagingFolder();
    StagingFolder(const StagingFolder &) = delete;
    StagingFolder &operator=(const StagingFolder &) = delete;

    const QString &path() const { return m_path; }

    // replaceItem() of the destination with this folder.
    void moveToDestination();

private:
    QString m_destination;
    QString m_path;
    const FileManager &m_fileManager;
    FolderLock m_lock;
    bool m_placed = false;
};

// True when nothing is at `destination`, or a file or symbolic link, or a folder that is empty or
// holds exactly what a backup package or a Markdown export holds, at every depth. The files a
// file manager leaves in folders it shows (".DS_Store", "Thumbs.db" and the like) do not count.
bool isReplaceable(const QString &destination);

// Throws TallowMarkDestinationError unless isReplaceable().
void checkReplaceable(const QString &destination);

// Puts the staging folder at `destination`. A former item there is checked and swapped with the
// staging folder in one step, then removed. Where the file system cannot swap, the former item is
// moved aside first (with a note of where it came from) and removed only once the new one is in
// place; when that move fails it is put back, and when even that fails, or the program ends between
// the moves, the next staging sweep in that folder puts it back before it deletes anything.
void replaceItem(const QString &destination, const QString &stagingFolder, const FileManager &fileManager);

// Puts back the former items of replacements that ended between their two moves (the program ended
// there), in whichever folder they lie, and sweeps what those exports left beside them. Each such
// replacement is noted in the data folder while it runs. For the start of the program.
void restoreInterruptedReplacements(const FileManager &fileManager);

// Removes a file, link or folder tree without following symbolic links; errors are ignored.
void removeItemQuietly(const QString &path);

// The same, throwing FileManagerError when something stays.
void removeItem(const QString &path);

// Copies a file to `to`, first removing whatever is there. The caller has tested the source.
void copyItemIfPresent(const QString &fromPath, const QString &to, const FileManager &fileManager);

// Writes the whole file through a temporary file and a rename; throws FileManagerError. `wrote` is
// told the bytes written so far and the whole after each piece, each let go once written.
void writeFileAtomically(const QString &path, QByteArrayList pieces,
                         const std::function<void(qint64 written, qint64 whole)> &wrote = {});
inline void writeFileAtomically(const QString &path, const QByteArray &data)
{
    writeFileAtomically(path, QByteArrayList{data});
}

// A regular file, or a link to one.
bool isFile(const QString &path);

} // namespace TransferDestination

} // namespace tallowmark
