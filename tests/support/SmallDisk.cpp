#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>

#include <sys/mount.h>

namespace tallowmark {

SmallDisk::SmallDisk(const QString &folder, qint64 bytes)
    : m_folder(folder)
    , m_options(QStringLiteral("size=%1,mode=0755").arg(bytes))
{
    QDir().mkpath(folder);
    m_mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0,
                        m_options.toLatin1().constData())
        == 0;
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

bool SmallDisk::setReadOnly(bool readOnly)
{
    const unsigned long flags = MS_REMOUNT | (readOnly ? static_cast<unsigned long>(MS_RDONLY) : 0ul);
    return m_mounted
        && ::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", flags, m_options.toLatin1().constData())
        == 0;
}

QString SmallDisk::fill()
{
    const QString path = QDir(m_folder).filePath(QStringLiteral("filler"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return path;
    const QByteArray chunk(4096, 'x');
    while (file.write(chunk) == chunk.size() && file.flush()) {
    }
    return path;
}

} // namespace tallowmark
