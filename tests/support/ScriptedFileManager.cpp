#include "support/ScriptedFileManager.h"

#include <QFileInfo>
#include <QThread>

namespace tallowmark {

ScriptedFileManager::PathTest ScriptedFileManager::always()
{
    return [](const QString &) { return true; };
}

ScriptedFileManager::PathTest ScriptedFileManager::named(const QString &name)
{
    return [name](const QString &path) { return QFileInfo(path).fileName() == name; };
}

ScriptedFileManager::PathTest ScriptedFileManager::namedStarting(const QString &prefix)
{
    return [prefix](const QString &path) { return QFileInfo(path).fileName().startsWith(prefix); };
}

void ScriptedFileManager::use(const PathTest &fails, const QString &path) const
{
    {
        QMutexLocker lock(&m_mutex);
        m_threads.insert(QThread::currentThread());
    }
    if (fails && fails(path))
        throw FileManagerError(failureMessage, failureErrorCode);
}

std::optional<QString> ScriptedFileManager::applicationSupportDirectory() const
{
    if (withoutApplicationSupport)
        return std::nullopt;
    return FileManager::applicationSupportDirectory();
}

void ScriptedFileManager::copyItem(const QString &from, const QString &to) const
{
    use(failCopyFrom, from);
    FileManager::copyItem(from, to);
}

void ScriptedFileManager::copyOpenFile(int descriptor, const QString &from, const QString &to, qint64 maximumBytes) const
{
    use(failCopyFrom, from);
    FileManager::copyOpenFile(descriptor, from, to, maximumBytes);
}

void ScriptedFileManager::moveItem(const QString &from, const QString &to) const
{
    use(failMoveFrom, from);
    FileManager::moveItem(from, to);
}

void ScriptedFileManager::createDirectory(const QString &path) const
{
    use(failCreateDirectory, path);
    FileManager::createDirectory(path);
}

void ScriptedFileManager::removeItem(const QString &path) const
{
    use(failRemove, path);
    FileManager::removeItem(path);
}

std::optional<qint64> ScriptedFileManager::availableCapacity(const QString &path) const
{
    if (capacity)
        return capacity;
    return FileManager::availableCapacity(path);
}

std::optional<qint64> ScriptedFileManager::totalCapacity(const QString &path) const
{
    if (diskSize)
        return diskSize;
    return FileManager::totalCapacity(path);
}

bool ScriptedFileManager::exchangeItems(const QString &first, const QString &second) const
{
    return swapsItems && FileManager::exchangeItems(first, second);
}

std::set<QThread *> ScriptedFileManager::threads() const
{
    QMutexLocker lock(&m_mutex);
    return m_threads;
}

} // namespace tallowmark
