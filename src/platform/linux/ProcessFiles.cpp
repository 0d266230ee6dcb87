#include "platform/linux/ProcessFiles.h"

#include "platform/linux/FileDescriptor.h"

#include <QFile>
#include <QFileInfo>

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tallowmark {

namespace {

// These files are a few hundred bytes; an environment can be large but the launcher's variables are
// read from its start only as far as this.
constexpr qint64 maximumRead = 256 * 1024;
// Processes whose windows came to the front; more than this is a desktop of many short-lived ones.
constexpr qsizetype maximumProcesses = 128;

int openPidfd(qint32 pid)
{
#ifdef SYS_pidfd_open
    return int(::syscall(SYS_pidfd_open, pid, 0));
#else
    Q_UNUSED(pid);
    return -1;
#endif
}

bool pidfdReadable(const FileDescriptor &pidfd)
{
    pollfd descriptor{pidfd.get(), POLLIN, 0};
    return ::poll(&descriptor, 1, 0) != 0;
}

// When the process started (clock ticks after boot, the 22nd field of its stat): with the pid, it
// names one process for good, as no two processes can hold one pid at once. Empty when unreadable.
QByteArray startTime(const QString &statPath)
{
    QFile file(statPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stat = file.read(4096);
    // The program's name, in parentheses, may hold spaces and parentheses of its own.
    const qsizetype nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0)
        return {};
    const QList<QByteArray> fields = stat.mid(nameEnd + 2).split(' ');
    // After the name: the state (3rd field) ... the start time (22nd).
    constexpr qsizetype startTimeField = 22 - 3;
    return fields.size() > startTimeField ? fields.at(startTimeField) : QByteArray();
}

} // namespace

struct ProcessFiles::Process {
    Process(int fd, QByteArray started)
        : pidfd(fd)
        , startTime(std::move(started))
    {
    }
    // -1 where pidfds are refused (a kernel before 5.3, a tracer such as valgrind): the start time
    // then tells the process apart from a later one under its pid.
    FileDescriptor pidfd;
    QByteArray startTime;
    // Asked already in the look in progress: it ran then.
    bool runsInLook = false;
    QHash<QString, QByteArray> files;
    // What each reading made of a file, by the file's name and the reading.
    QHash<std::pair<QString, quintptr>, std::optional<QString>> readings;
    std::optional<QString> executable;
};

ProcessFiles::ProcessFiles(QString procRoot, bool keepsFiles)
    : m_procRoot(std::move(procRoot))
    , m_keepsFiles(keepsFiles)
{
}

ProcessFiles::~ProcessFiles() = default;

ProcessFiles::Look::Look(ProcessFiles &files)
    : m_files(files)
    , m_outermost(!files.m_inLook)
{
    m_files.m_inLook = true;
}

ProcessFiles::Look::~Look()
{
    if (!m_outermost)
        return;
    m_files.m_inLook = false;
    for (const auto &process : std::as_const(m_files.m_processes))
        process->runsInLook = false;
}

bool ProcessFiles::hasEnded(qint32 pid, Process &process)
{
    if (process.runsInLook)
        return false;
    const bool ended = process.pidfd.get() >= 0 ? pidfdReadable(process.pidfd)
                                                : startTime(statPath(pid)) != process.startTime;
    process.runsInLook = m_inLook && !ended;
    return ended;
}

ProcessFiles::Process *ProcessFiles::kept(qint32 pid)
{
    if (!m_keepsFiles || pid <= 0)
        return nullptr;
    if (const auto known = m_processes.constFind(pid); known != m_processes.cend()) {
        if (!hasEnded(pid, **known))
            return known->get();
        m_processes.erase(known);
    }
    // Opened (or the start time read) before anything is read: what is read then belongs to the
    // process the pidfd follows.
    const int fd = openPidfd(pid);
    QByteArray started;
    if (fd < 0) {
        started = startTime(statPath(pid));
        if (started.isEmpty())
            return nullptr;
    }
    if (m_processes.size() >= maximumProcesses)
        m_processes.clear();
    Process *process = m_processes.insert(pid, std::make_shared<Process>(fd, std::move(started)))->get();
    process->runsInLook = m_inLook;
    return process;
}

bool ProcessFiles::stillRuns(qint32 pid)
{
    if (!m_keepsFiles || pid <= 0)
        return true;
    const auto known = m_processes.constFind(pid);
    if (known == m_processes.cend() || !hasEnded(pid, **known))
        return true;
    m_processes.erase(known);
    return false;
}

QString ProcessFiles::statPath(qint32 pid) const
{
    return m_procRoot + QLatin1Char('/') + QString::number(pid) + QStringLiteral("/stat");
}

QByteArray ProcessFiles::read(qint32 pid, const QString &name)
{
    Process *process = kept(pid);
    if (process) {
        if (const auto known = process->files.constFind(name); known != process->files.cend())
            return *known;
    }
    QByteArray content;
    QFile file(m_procRoot + QLatin1Char('/') + QString::number(pid) + QLatin1Char('/') + name);
    // A read of a file of unknown size takes room for the whole bound; what is kept takes its size.
    if (file.open(QIODevice::ReadOnly)) {
        content = file.read(maximumRead);
        content.squeeze();
    }
    if (process)
        process->files.insert(name, content);
    return content;
}

std::optional<QString> ProcessFiles::readAs(qint32 pid, const QString &name, Reading reading)
{
    Process *process = kept(pid);
    const std::pair<QString, quintptr> key(name, reinterpret_cast<quintptr>(reading));
    if (process) {
        if (const auto known = process->readings.constFind(key); known != process->readings.cend())
            return *known;
    }
    std::optional<QString> result = reading(read(pid, name), pid);
    if (process)
        process->readings.insert(key, result);
    return result;
}

QString ProcessFiles::executable(qint32 pid)
{
    Process *process = kept(pid);
    if (process && process->executable)
        return *process->executable;
    const QString target = QFileInfo(m_procRoot + QLatin1Char('/') + QString::number(pid) + QStringLiteral("/exe")).symLinkTarget();
    if (process)
        process->executable = target;
    return target;
}

QString ProcessFiles::executableName(qint32 pid)
{
    QString name = QFileInfo(executable(pid)).fileName();
    if (name.endsWith(QLatin1String(" (deleted)")))
        name.chop(int(qstrlen(" (deleted)")));
    return name;
}

} // namespace tallowmark
