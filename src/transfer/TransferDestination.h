#pragma once

#include "platform/FileManager.h"

#include <QByteArrayList>
#include <QString>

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
// the destination is moved aside, not deleted, until the new one is in place.
namespace TransferDestination {

// Creates and returns a new empty folder "<prefix><UUID>" beside `destination` (hidden).
QString createStagingFolder(const QString &destination, const QString &prefix, const FileManager &fileManager);

// True when nothing is at `destination`, or a file or symbolic link, or a folder that is empty,
// a backup package or a Markdown export.
bool isReplaceable(const QString &destination);

// Throws TallowMarkDestinationError unless isReplaceable().
void checkReplaceable(const QString &destination);

// Puts the staging folder at `destination`. A former item there is checked, moved aside, and
// removed only once the new one is in place; when the move fails it is put back.
void replaceItem(const QString &destination, const QString &stagingFolder, const FileManager &fileManager);

// Removes a file, link or folder tree without following symbolic links; errors are ignored.
void removeItemQuietly(const QString &path);

// The same, throwing FileManagerError when something stays.
void removeItem(const QString &path);

// Copies a file to `to`, first removing whatever is there. The caller has tested the source.
void copyItemIfPresent(const QString &fromPath, const QString &to, const FileManager &fileManager);

// Writes the whole file through a temporary file and a rename; throws FileManagerError.
void writeFileAtomically(const QString &path, const QByteArrayList &pieces);
inline void writeFileAtomically(const QString &path, const QByteArray &data)
{
    writeFileAtomically(path, QByteArrayList{data});
}

// A regular file, or a link to one.
bool isFile(const QString &path);

} // namespace TransferDestination

} // namespace tallowmark
