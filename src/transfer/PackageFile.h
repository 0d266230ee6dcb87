#pragma once

#include "platform/FileManager.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace tallowmark {

// One file of a backup package, opened once and read only through what was opened: the name and its
// folder are opened without following a link, and only a regular file is taken. A package is outside
// input, and whoever can write to its folder may swap a file between two looks at it; a file read
// from its open descriptor cannot be swapped.
class PackageFile final {
public:
    // Which file: two opens name the same file when device and inode agree.
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        bool operator==(const Identity &) const = default;
    };

    // No attachment is larger: the preview reads no more of an image than this.
    static constexpr qint64 maximumAttachmentBytes = 256LL * 1024 * 1024;

    // Opens "<folder>/<name>" at `path`. Throws NotARegularFileError when the name or its folder is a
    // link or the name no regular file, FileManagerError when it cannot be opened.
    explicit PackageFile(const QString &path);
    ~PackageFile();
    PackageFile(const PackageFile &) = delete;
    PackageFile &operator=(const PackageFile &) = delete;

    const QString &path() const { return m_path; }
    Identity identity() const { return m_identity; }
    qint64 size() const { return m_size; }
    // The bytes the file really holds on its disk: its size less its holes. A sparse file of
    // gigabytes may hold next to nothing. Where the file system tells no holes, the size.
    qint64 storedBytes() const;

    // Whether the first bytes are those of an image kind TallowMark shows: PNG, JPEG, GIF, WebP, BMP,
    // TIFF, or HEIF (HEIC and AVIF).
    bool hasImageHeader() const;
    static bool isImageHeader(const QByteArray &head);

    // Copies what was opened, from its first byte, to a new file at `destination` (which must not
    // exist) through FileManager::copyOpenFile; a file grown past maximumAttachmentBytes fails.
    void copyTo(const QString &destination, const FileManager &fileManager) const;

private:
    QString m_path;
    int m_descriptor = -1;
    Identity m_identity;
    qint64 m_size = 0;
};

} // namespace tallowmark
