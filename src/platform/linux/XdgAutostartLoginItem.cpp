#include "platform/linux/XdgAutostartLoginItem.h"

#include "platform/BuildInfo.h"
#include "platform/FileManager.h"
#include "platform/linux/DesktopKeyFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <filesystem>

namespace tallowmark {

namespace {

const QString entryGroup = QStringLiteral("Desktop Entry");

bool hasControlCharacter(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

[[noreturn]] void fail(const QString &what, const QString &path, const QString &reason)
{
    throw LoginItemError(QStringLiteral("%1 “%2”: %3").arg(what, path, reason).toStdString());
}

} // namespace

XdgAutostartLoginItem::XdgAutostartLoginItem(QString autostartFolder, QString programPath, QString runningProgram)
    : m_autostartFolder(std::move(autostartFolder))
    , m_programPath(std::move(programPath))
    , m_runningProgram(std::move(runningProgram))
{
}

QString XdgAutostartLoginItem::commandFor(const QString &runningProgram)
{
    const QString folder = QFileInfo(runningProgram).absolutePath();
    QStringList commands{folder + QStringLiteral("/tallowmark")};
    if (folder.endsWith(QLatin1String("/libexec/tallowmark")))
        commands.append(QDir::cleanPath(folder + QStringLiteral("/../../bin/tallowmark")));
    for (const QString &command : commands) {
        const QFileInfo file(command);
        if (command != runningProgram && file.isFile() && file.isExecutable())
            return command;
    }
    return runningProgram;
}

QString XdgAutostartLoginItem::entryPath() const
{
    return m_autostartFolder + QLatin1Char('/') + QString::fromUtf8(buildinfo::bundleIdentifier)
        + QStringLiteral(".desktop");
}

bool XdgAutostartLoginItem::isAvailable() const
{
    // A line break cannot stand in an Exec line; a session starts only a program file.
    const QFileInfo program(m_programPath);
    return program.isAbsolute() && program.isFile() && program.isExecutable() && !hasControlCharacter(m_programPath);
}

QByteArray XdgAutostartLoginItem::entryText(const QString &programPath)
{
    const QString exec = DesktopKeyFile::escapedValue(DesktopKeyFile::quotedExecArgument(programPath));
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Exec=%2\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n"
                          "X-GNOME-Autostart-Delay=%3\n")
        .arg(QString::fromUtf8(buildinfo::displayName), exec)
        .arg(startDelaySeconds)
        .toUtf8();
}

bool XdgAutostartLoginItem::startsThisProgram(const QString &execValue) const
{
    const std::optional<QString> program = DesktopKeyFile::execProgram(execValue);
    if (!program)
        return false;
    return isSameFile(*program, m_programPath) || (!m_runningProgram.isEmpty() && isSameFile(*program, m_runningProgram));
}

bool XdgAutostartLoginItem::isSameFile(const QString &path, const QString &other)
{
    if (path == other)
        return true;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(other).canonicalFilePath();
}

LoginItem::Status XdgAutostartLoginItem::status() const
{
    const QFileInfo entry(entryPath());
    // A dangling link starts nothing, just as no entry does.
    if (!entry.exists())
        return Status::notRegistered;
    if (!entry.isFile())
        return Status::unknown;
    const QHash<QString, QString> values = DesktopKeyFile::readGroup(entry.filePath(), entryGroup);
    if (values.value(QStringLiteral("Type")) != QLatin1String("Application"))
        return Status::unknown;
    if (values.value(QStringLiteral("Hidden")) == QLatin1String("true")
        || values.value(QStringLiteral("X-GNOME-Autostart-enabled")) == QLatin1String("false"))
        return Status::notRegistered;
    return startsThisProgram(values.value(QStringLiteral("Exec"))) ? Status::enabled : Status::notRegistered;
}

void XdgAutostartLoginItem::registerLoginItem()
{
    if (!isAvailable())
        fail(QStringLiteral("Couldn't start at login"), m_programPath, QStringLiteral("not a program file"));
    std::error_code error;
    std::filesystem::create_directories(FileManager::nativePath(m_autostartFolder), error);
    if (error)
        fail(QStringLiteral("Couldn't create the folder"), m_autostartFolder, QString::fromLocal8Bit(error.message()));
    try {
        FileManager::writeAtomically(entryPath(), {entryText(m_programPath)}, true);
    } catch (const FileManagerError &written) {
        throw LoginItemError(written.what());
    }
}

void XdgAutostartLoginItem::unregisterLoginItem()
{
    const std::filesystem::path entry = FileManager::nativePath(entryPath());
    std::error_code error;
    if (std::filesystem::symlink_status(entry, error).type() == std::filesystem::file_type::directory)
        fail(QStringLiteral("Couldn't remove"), entryPath(), QStringLiteral("a folder stands there"));
    std::filesystem::remove(entry, error);
    if (error)
        fail(QStringLiteral("Couldn't remove"), entryPath(), QString::fromLocal8Bit(error.message()));
}

} // namespace tallowmark
