#include "platform/FileManager.h"

#include <QFile>
#include <QStandardPaths>

#include <filesystem>

namespace tallowmark {

namespace fs = std::filesystem;

namespace {

fs::path nativePath(const QString &path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

[[noreturn]] void fail(const QString &what, const QString &path, const std::error_code &error)
{
    throw FileManagerError(QStringLiteral("%1 “%2”: %3")
                               .arg(what, path, QString::fromLocal8Bit(error.message()))
                               .toStdString());
}

} // namespace

FileManager::FileManager(QString applicationSupportBase)
    : m_applicationSupportBase(std::move(applicationSupportBase))
{
}

FileManager &FileManager::defaultManager()
{
    static FileManager manager;
    return manager;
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
    fs::create_directories(nativePath(path), error);
    if (error)
        fail(QStringLiteral("Couldn't create the folder"), path, error);
}

} // namespace tallowmark
