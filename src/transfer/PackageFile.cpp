#include "transfer/PackageFile.h"

#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tallowmark {

namespace {

[[noreturn]] void failWithError(const QString &what, const QString &path, int error)
{
    throw FileManagerError(
        QStringLiteral("%1 “%2”: %3").arg(what, path, QString::fromLocal8Bit(std::strerror(error))).toStdString());
}

[[noreturn]] void failNotRegular(const QString &path)
{
    throw NotARegularFileError(QStringLiteral("Couldn't read “%1”: it is not a regular file.").arg(path).toStdString());
}

// The whole of `size` bytes at `offset`, fewer only at the end of the file.
qsizetype readAt(int descriptor, char *data, qsizetype size, off_t offset)
{
    qsizetype done = 0;
    while (done < size) {
        const ssize_t count = ::pread(descriptor, data + done, static_cast<size_t>(size - done), offset + done);
        if (count == 0)
            break;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        done += count;
    }
    return done;
}

} // namespace

PackageFile::PackageFile(const QString &path)
    : m_path(path)
{
    const QFileInfo info(path);
    // The folder is opened without following a link, then the name inside what was opened: neither
    // can lead out of the package, however they are swapped meanwhile.
    const int folder = ::open(QFile::encodeName(info.absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        if (errno == ELOOP || errno == ENOTDIR)
            failNotRegular(path);
        failWithError(QStringLiteral("Couldn't open"), path, errno);
    }
    m_descriptor = ::openat(folder, QFile::encodeName(info.fileName()).constData(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    const int openError = errno;
    ::close(folder);
    if (m_descriptor < 0) {
        if (openError == ELOOP)
            failNotRegular(path);
        failWithError(QStringLiteral("Couldn't open"), path, openError);
    }
    struct stat status {};
    if (::fstat(m_descriptor, &status) != 0) {
        const int error = errno;
        ::close(m_descriptor);
        failWithError(QStringLiteral("Couldn't read"), path, error);
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(m_descriptor);
        failNotRegular(path);
    }
    m_identity = {status.st_dev, status.st_ino};
    m_size = status.st_size;
}

PackageFile::~PackageFile()
{
    ::close(m_descriptor);
}

qint64 PackageFile::storedBytes() const
{
    qint64 stored = 0;
    off_t offset = 0;
    // A file of countless small holes is counted in full past this many pieces: enough to tell an
    // image from a file that is mostly holes, and never a long walk.
    for (int piece = 0; piece < 4096 && offset < m_size; ++piece) {
        const off_t data = ::lseek(m_descriptor, offset, SEEK_DATA);
        if (data < 0)
            return errno == ENXIO ? stored : m_size;
        const off_t hole = ::lseek(m_descriptor, data, SEEK_HOLE);
        if (hole < 0)
            return m_size;
        stored += hole - data;
        offset = hole;
    }
    return offset < m_size ? stored + (m_size - offset) : stored;
}

bool PackageFile::hasImageHeader() const
{
    QByteArray head(16, '\0');
    const qsizetype count = readAt(m_descriptor, head.data(), head.size(), 0);
    head.resize(std::max<qsizetype>(count, 0));
    return isImageHeader(head);
}

bool PackageFile::isImageHeader(const QByteArray &head)
{
    static const std::array<QByteArray, 7> prefixes{
        QByteArray("\x89PNG\r\n\x1a\n"), QByteArray("\xff\xd8\xff"), QByteArray("GIF87a"), QByteArray("GIF89a"),
        QByteArray("BM"), QByteArray("II*\0", 4), QByteArray("MM\0*", 4)};
    for (const QByteArray &prefix : prefixes) {
        if (head.startsWith(prefix))
            return true;
    }
    if (head.size() >= 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        return true;
    // HEIF files begin with a box of type "ftyp" whose major brand names the kind.
    static const std::array<QByteArray, 10> heifBrands{"heic", "heix", "hevc", "hevx", "heim",
                                                       "heis", "mif1", "msf1", "avif", "avis"};
    if (head.size() >= 12 && head.mid(4, 4) == "ftyp")
        return std::find(heifBrands.begin(), heifBrands.end(), head.mid(8, 4)) != heifBrands.end();
    return false;
}

void PackageFile::copyTo(const QString &destination, const FileManager &fileManager) const
{
    fileManager.copyOpenFile(m_descriptor, m_path, destination, maximumAttachmentBytes);
}

} // namespace tallowmark
