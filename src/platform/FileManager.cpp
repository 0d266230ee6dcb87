#include "platform/FileManager.h"

#include "platform/ProcessWide.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <vector>
#include <cstdio>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <unistd.h>

namespace tallowmark {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const QString &what, const QString &path, const std::error_code &error)
{
    // The number too, so that a full disk or a read-only file system can be told apart.
    const bool systemError = error.category() == std::generic_category() || error.category() == std::system_category();
    throw FileManagerError(QStringLiteral("%1 “%2”: %3")
                               .arg(what, path, QString::fromLocal8Bit(error.message()))
                               .toStdString(),
                           systemError ? error.value() : 0);
}

constexpr fs::perms privateFolder = fs::perms::owner_all;
constexpr fs::perms privateFile = fs::perms::owner_read | fs::perms::owner_write;

// Best effort, links never followed: a file system without owners refuses and that is no failure.
void makePrivate(const fs::path &path)
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (error)
        return;
    if (fs::is_directory(status))
        fs::permissions(path, privateFolder, fs::perm_options::replace, error);
    else if (fs::is_regular_file(status))
        fs::permissions(path, privateFile, fs::perm_options::replace, error);
}

} // namespace

FileManager::FileManager(QString applicationSupportBase)
    : m_applicationSupportBase(std::move(applicationSupportBase))
{
}

FileManager &FileManager::defaultManager()
{
    return processWide<FileManager>([] { return new FileManager; });
}

bool FileManager::isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

fs::path FileManager::nativePath(const QString &path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

void FileManager::writeAtomically(const QString &path, QByteArrayList pieces, bool synchronize,
                                  const std::function<void(qint64, qint64)> &wrote)
{
    // Named apart from the target, whose own name may already be as long as a name can be.
    const QString temporary = QFileInfo(path).absolutePath() + QStringLiteral("/.tmp-")
        + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QFile file(temporary);
    // The system's own words and number: QFile says "Unknown error" after a failed fsync, and a
    // full disk must be told apart.
    const auto failWith = [&](int code) {
        file.remove();
        throw FileManagerError(
            QStringLiteral("Couldn't write “%1”: %2").arg(path, QString::fromLocal8Bit(std::strerror(code))).toStdString(),
            code);
    };
    const auto lastError = [] { return errno != 0 ? errno : EIO; };
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        failWith(lastError());
    qint64 whole = 0;
    for (const QByteArray &piece : pieces)
        whole += piece.size();
    qint64 written = 0;
    for (QByteArray &piece : pieces) {
        if (file.write(piece) != piece.size())
            failWith(lastError());
        written += piece.size();
        piece = QByteArray();
        if (wrote)
            wrote(written, whole);
    }
    if (!file.flush() || (synchronize && ::fsync(file.handle()) != 0))
        failWith(lastError());
    file.close();
    std::error_code error;
    fs::rename(nativePath(temporary), nativePath(path), error);
    if (error)
        failWith(error.value());
}

void FileManager::restrictToOwner(QFileDevice &file)
{
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

std::optional<QString> FileManager::applicationSupportDirectory() const
{
    const QString base = m_applicationSupportBase.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        : m_applicationSupportBase;
    if (base.isEmpty())
        return std::nullopt;
    return base;
}

bool FileManager::exists(const QString &path) const
{
    std::error_code error;
    return fs::symlink_status(nativePath(path), error).type() != fs::file_type::not_found && !error;
}

QStringList FileManager::contentsOfDirectory(const QString &path) const
{
    std::error_code error;
    fs::directory_iterator it(nativePath(path), error);
    if (error)
        fail(QStringLiteral("Couldn't list"), path, error);
    QStringList names;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error)
            fail(QStringLiteral("Couldn't list"), path, error);
        names.append(QFile::decodeName(QByteArray::fromStdString(it->path().filename().string())));
    }
    if (error)
        fail(QStringLiteral("Couldn't list"), path, error);
    return names;
}

void FileManager::copyItem(const QString &from, const QString &to) const
{
    if (exists(to))
        fail(QStringLiteral("Couldn't copy to"), to, std::make_error_code(std::errc::file_exists));
    std::error_code error;
    fs::copy(nativePath(from), nativePath(to), fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (error)
        fail(QStringLiteral("Couldn't copy"), from, error);
    const fs::path copy = nativePath(to);
    makePrivate(copy);
    if (fs::is_directory(fs::symlink_status(copy, error))) {
        // The iterator does not descend through links.
        for (fs::recursive_directory_iterator it(copy, error), end; !error && it != end; it.increment(error))
            makePrivate(it->path());
    }
}

void FileManager::copyOpenFile(int descriptor, const QString &from, const QString &to, qint64 maximumBytes) const
{
    const QByteArray target = QFile::encodeName(to);
    const int output = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (output < 0)
        fail(QStringLiteral("Couldn't copy to"), to, std::error_code(errno, std::generic_category()));
    const auto failWith = [&](const QString &what, const QString &path, int error) {
        ::close(output);
        ::unlink(target.constData());
        fail(what, path, std::error_code(error, std::generic_category()));
    };
    constexpr qsizetype chunk = qsizetype(1) << 20;
    QByteArray buffer(chunk, Qt::Uninitialized);
    qint64 copied = 0;
    while (true) {
        const ssize_t count = ::pread(descriptor, buffer.data(), chunk, static_cast<off_t>(copied));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            failWith(QStringLiteral("Couldn't copy"), from, errno);
        if (count == 0)
            break;
        copied += count;
        if (copied > maximumBytes)
            failWith(QStringLiteral("Couldn't copy"), from, EFBIG);
        for (ssize_t written = 0; written < count;) {
            const ssize_t result = ::write(output, buffer.constData() + written, static_cast<size_t>(count - written));
            if (result < 0 && errno == EINTR)
                continue;
            if (result < 0)
                failWith(QStringLiteral("Couldn't copy to"), to, errno);
            written += result;
        }
    }
    if (::close(output) != 0) {
        const int error = errno;
        ::unlink(target.constData());
        fail(QStringLiteral("Couldn't copy to"), to, std::error_code(error, std::generic_category()));
    }
}

void FileManager::moveItem(const QString &from, const QString &to) const
{
    if (exists(to))
        fail(QStringLiteral("Couldn't move to"), to, std::make_error_code(std::errc::file_exists));
    std::error_code error;
    fs::rename(nativePath(from), nativePath(to), error);
    if (error)
        fail(QStringLiteral("Couldn't move"), from, error);
}

void FileManager::createDirectory(const QString &path) const
{
    std::error_code error;
    fs::path folder = nativePath(path);
    if (!folder.has_filename() && folder.has_parent_path())
        folder = folder.parent_path();
    std::vector<fs::path> missing;
    for (fs::path step = folder; !step.empty(); step = step.parent_path()) {
        if (fs::symlink_status(step, error).type() != fs::file_type::not_found)
            break;
        missing.push_back(step);
        if (step.parent_path() == step)
            break;
    }
    fs::create_directories(folder, error);
    if (error)
        fail(QStringLiteral("Couldn't create the folder"), path, error);
    for (const fs::path &made : missing)
        makePrivate(made);
    makePrivate(folder);
}

void FileManager::removeItem(const QString &path) const
{
    // remove_all takes a link as an entry of its own and never descends through one.
    std::error_code error;
    fs::remove_all(nativePath(path), error);
    if (error)
        fail(QStringLiteral("Couldn't remove"), path, error);
}

bool FileManager::exchangeItems(const QString &first, const QString &second) const
{
    if (::renameat2(AT_FDCWD, QFile::encodeName(first).constData(), AT_FDCWD, QFile::encodeName(second).constData(),
                    RENAME_EXCHANGE)
        == 0)
        return true;
    const int error = errno;
    // The kernel or the file system does not know the swap.
    if (error == EINVAL || error == ENOSYS || error == EOPNOTSUPP)
        return false;
    fail(QStringLiteral("Couldn't swap"), first, std::error_code(error, std::generic_category()));
}

std::optional<qint64> FileManager::availableCapacity(const QString &path) const
{
    std::error_code error;
    const fs::space_info space = fs::space(nativePath(path), error);
    if (error || space.available == static_cast<std::uintmax_t>(-1))
        return std::nullopt;
    return static_cast<qint64>(std::min<std::uintmax_t>(space.available, std::numeric_limits<qint64>::max()));
}

std::optional<qint64> FileManager::totalCapacity(const QString &path) const
{
    std::error_code error;
    const fs::space_info space = fs::space(nativePath(path), error);
    if (error || space.capacity == static_cast<std::uintmax_t>(-1))
        return std::nullopt;
    return static_cast<qint64>(std::min<std::uintmax_t>(space.capacity, std::numeric_limits<qint64>::max()));
}

} // namespace tallowmark
