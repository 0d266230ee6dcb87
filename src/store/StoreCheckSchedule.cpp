#include "store/StoreCheckSchedule.h"

#include "platform/FileManager.h"
#include "platform/RegularFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace tallowmark {

namespace {

// Our own small files beside the store: written by replacing the name (a link there is replaced, not
// followed), read without following a link; what cannot be written is left as it is.
void writeMarker(const QString &path, const QByteArray &text, bool synchronize)
{
    try {
        FileManager::writeAtomically(path, {text}, synchronize);
    } catch (const FileManagerError &) {
    }
}

} // namespace

StoreCheckSchedule::StoreCheckSchedule(const QString &databasePath, const Clock &clock)
    : m_runningPath(databasePath + QStringLiteral("-running"))
    , m_checkedPath(databasePath + QStringLiteral("-checked"))
    , m_clock(clock)
{
}

bool StoreCheckSchedule::startRun()
{
    const QFileInfo running(m_runningPath);
    if (running.exists() || running.isSymLink())
        return true;
    // On disk before this run writes to the store: a power cut after that finds it.
    writeMarker(m_runningPath, {}, true);
    QDateTime last;
    try {
        last = QDateTime::fromString(QString::fromLatin1(RegularFile::read(m_checkedPath, 64)).trimmed(),
                                     Qt::ISODateWithMs);
    } catch (const FileManagerError &) {
        // Never checked, or not by us.
    }
    const QDateTime now = m_clock.now();
    // A date ahead of now (a clock set back since) is no check this run can count on.
    constexpr qint64 dayMilliseconds = 24 * 3'600'000;
    return !last.isValid() || last > now || last.msecsTo(now) >= daysBetweenChecks * dayMilliseconds;
}

void StoreCheckSchedule::noteChecked()
{
    writeMarker(m_checkedPath, m_clock.now().toUTC().toString(Qt::ISODateWithMs).toLatin1(), false);
}

void StoreCheckSchedule::endRun()
{
    // Only our own marker, a regular file.
    const QFileInfo running(m_runningPath);
    if (running.isFile() && !running.isSymLink())
        QFile::remove(m_runningPath);
}

} // namespace tallowmark
