#pragma once

#include "platform/FileManager.h"

#include <QMutex>
#include <QString>

#include <functional>
#include <optional>
#include <set>

class QThread;

namespace tallowmark {

// A real file manager on a base folder whose operations a test can make fail, and which remembers
// the threads it was used on. Each predicate, when set, is asked before its operation; true makes
// the operation throw FileManagerError with `failureMessage`.
class ScriptedFileManager final : public FileManager {
public:
    using PathTest = std::function<bool(const QString &path)>;

    using FileManager::FileManager;

    // Any path.
    static PathTest always();
    // Paths whose last component is the name.
    static PathTest named(const QString &name);
    // Paths whose last component starts with the prefix.
    static PathTest namedStarting(const QString &prefix);

    PathTest failCopyFrom;
    PathTest failMoveFrom;
    PathTest failCreateDirectory;
    PathTest failRemove;
    std::string failureMessage = "disk full";
    // The system's error number the failures carry (none by default).
    int failureErrorCode = 0;
    // The application-support base is gone.
    bool withoutApplicationSupport = false;
    // False: a file system that cannot swap two entries in one step.
    bool swapsItems = true;
    // What availableCapacity() answers; the disk's own answer when unset.
    std::optional<qint64> capacity;
    // What totalCapacity() answers; the disk's own answer when unset.
    std::optional<qint64> diskSize;

    std::optional<QString> applicationSupportDirectory() const override;
    void copyItem(const QString &from, const QString &to) const override;
    // Asks failCopyFrom too.
    void copyOpenFile(int descriptor, const QString &from, const QString &to, qint64 maximumBytes) const override;
    void moveItem(const QString &from, const QString &to) const override;
    void createDirectory(const QString &path) const override;
    void removeItem(const QString &path) const override;
    std::optional<qint64> availableCapacity(const QString &path) const override;
    std::optional<qint64> totalCapacity(const QString &path) const override;
    bool exchangeItems(const QString &first, const QString &second) const override;

    std::set<QThread *> threads() const;

private:
    void use(const PathTest &fails, const QString &path) const;

    mutable QMutex m_mutex;
    mutable std::set<QThread *> m_threads;
};

} // namespace tallowmark
