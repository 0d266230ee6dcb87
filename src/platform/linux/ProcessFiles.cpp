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

} // namespace

struct ProcessFiles::Process {
    explicit Process(int fd)
        : pidfd(fd)
    {
    }
    FileDescriptor pidfd;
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

bool ProcessFiles::hasEnded(Process &process)
{
    if (process.runsInLook)
        return false;
    const bool ended = pidfdReadable(process.pidfd);
    process.runsInLook = m_inLook && !ended;
    return ended;
}

ProcessFiles::Process *ProcessFiles::kept(qint32 pid)
{
    if (!m_keepsFiles || pid <= 0)
        return nullptr;
    if (const auto known = m_processes.constFind(pid); known != m_processes.cend()) {
        if (!hasEnded(**known))
            return known->get();
        m_processes.erase(known);
    }
    // Opened before anything is read: what is read then belongs to the process the pidfd follows.
    const int fd = openPidfd(pid);
    if (fd < 0)
        return nullptr;
    if (m_processes.size() >= maximumProcesses)
        m_processes.clear();
    Process *process = m_processes.insert(pid, std::make_shared<Process>(fd))->get();
    process->runsInLook = m_inLook;
    return process;
}

bool ProcessFiles::stillRuns(qint32 pid)
{
    if (!m_keepsFiles || pid <= 0)
        return true;
    const auto known = m_processes.constFind(pid);
    if (known == m_processes.cend() || !hasEnded(**known))
        return true;
    m_processes.erase(known);
    return false;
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
    if (file.open(QIODevice::ReadOnly))
        content = file.read(maximumRead);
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
