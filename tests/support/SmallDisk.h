#pragma once

#include <QString>

namespace tallowmark {

// A small file system of its own (tmpfs) mounted over a folder, for tests whose point is a disk
// that fills up or turns read-only under the program. Only a process allowed to mount gets one;
// isValid() is false otherwise and the test skips. Unmounted when it goes.
class SmallDisk {
public:
    SmallDisk(const QString &folder, qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isValid() const { return m_mounted; }
    const QString &path() const { return m_folder; }

    // Remounts read-only or writable; the files stay.
    bool setReadOnly(bool readOnly);
    // Writes one file until the disk is full; removing it frees the space again.
    QString fill();

private:
    QString m_folder;
    QString m_options;
    bool m_mounted = false;
};

} // namespace tallowmark
