#include "platform/RegularFile.h"

#include "platform/linux/FileDescriptor.h"

#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tallowmark::RegularFile {

namespace {

constexpr qint64 chunkBytes = qint64(1) << 20;

[[noreturn]] void fail(const QString &path, const QString &reason)
{
    throw FileManagerError(QStringLiteral("Couldn't read “%1”: %2").arg(path, reason).toStdString());
}

[[noreturn]] void failWithError(const QString &path, int error)
{
    fail(path, QString::fromLocal8Bit(std::strerror(error)));
}

[[noreturn]] void failNotRegular(const QString &path)
{
    throw NotARegularFileError(QStringLiteral("Couldn't read “%1”: it is not a regular file.").arg(path).toStdString());
}

[[noreturn]] void failTooLarge(const QString &path, qint64 maximumBytes)
{
    fail(path, QStringLiteral("it is larger than %1.")
                   .arg(QLocale::c().formattedDataSize(maximumBytes, 0, QLocale::DataSizeIecFormat)));
}

} // namespace

QByteArray read(const QString &path, qint64 maximumBytes, const std::function<void(qint64, qint64)> &reading)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat status {};
    // Looked at before the open, so that no device is ever opened, and again on what was opened,
    // in case something else took the name in between.
    if (::lstat(native.constData(), &status) != 0)
        failWithError(path, errno);
    if (!S_ISREG(status.st_mode))
        failNotRegular(path);
    const int descriptor = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno == ELOOP)
            failNotRegular(path);
        failWithError(path, errno);
    }
    const FileDescriptor file(descriptor);
    if (::fstat(file.get(), &status) != 0)
        failWithError(path, errno);
    if (!S_ISREG(status.st_mode))
        failNotRegular(path);
    if (status.st_size > maximumBytes)
        failTooLarge(path, maximumBytes);

    // Up to one byte past the limit: the size stated at the open is no promise.
    QByteArray data;
    data.reserve(static_cast<qsizetype>(status.st_size + chunkBytes));
    for (;;) {
        const qsizetype filled = data.size();
        const qint64 room = maximumBytes + 1 - filled;
        if (room <= 0)
            failTooLarge(path, maximumBytes);
        data.resize(filled + static_cast<qsizetype>(std::min(chunkBytes, room)));
        const ssize_t count = ::read(file.get(), data.data() + filled, static_cast<size_t>(data.size() - filled));
        const int error = errno;
        data.resize(filled + std::max<qsizetype>(count, 0));
        if (count > 0 && reading)
            reading(data.size(), status.st_size);
        if (count == 0)
            return data;
        if (count < 0 && error != EINTR)
            failWithError(path, error);
    }
}

} // namespace tallowmark::RegularFile
