#pragma once

#include <QString>

namespace tallowmark {

// An exclusive lock on a folder, taken without waiting and never through a symbolic link. It is
// held until this object goes; the system lets it go when the process ends, however it ends, so a
// folder nobody holds belongs to no running program.
class FolderLock final {
public:
    FolderLock() = default;
    explicit FolderLock(const QString &folder);
    ~FolderLock();
    FolderLock(FolderLock &&other) noexcept;
    FolderLock &operator=(FolderLock &&other) noexcept;
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // False when the folder is held by someone else, or is missing, a link or no folder.
    bool isHeld() const { return m_descriptor >= 0; }

private:
    int m_descriptor = -1;
};

} // namespace tallowmark
