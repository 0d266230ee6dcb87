#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace tallowmark {

class FileDescriptor;

// The files under /proc/<pid> that tell how a process was started (its unit, environment, sandbox,
// parent and program), each read once while the process runs: a capture asks them for the window in
// front at every opening of the card, and they do not change once its window is up. A process is known to be the same by a pidfd, which becomes readable when it
// ends; its pid may then name another. Where pidfds are refused (a kernel before 5.3, a tracer), its
// start time tells it apart instead, read once a look. With keepsFiles false (a look at a test's tree)
// every question reads the file.
class ProcessFiles final {
public:
    explicit ProcessFiles(QString procRoot = QStringLiteral("/proc"), bool keepsFiles = true);
    ~ProcessFiles();
    ProcessFiles(const ProcessFiles &) = delete;
    ProcessFiles &operator=(const ProcessFiles &) = delete;

    // While one lives, a process is asked once whether it still runs: the questions about the window
    // in front (its app, then its title) are one look, and each ask is a system call.
    class Look final {
    public:
        explicit Look(ProcessFiles &files);
        ~Look();
        Look(const Look &) = delete;
        Look &operator=(const Look &) = delete;

    private:
        ProcessFiles &m_files;
        bool m_outermost;
    };

    // Whether the process read before still runs; true too for one not read before. What was kept of
    // one that ended is dropped.
    bool stillRuns(qint32 pid);
    // procRoot/<pid>/<name>, up to 256 KiB; empty when it cannot be read.
    QByteArray read(qint32 pid, const QString &name);
    // Where the process's program lies (procRoot/<pid>/exe's target); empty when it cannot be read.
    QString executable(qint32 pid);
    // Its file name, without the " (deleted)" of a program replaced on disk while it runs (an update).
    QString executableName(qint32 pid);
    // What reading makes of procRoot/<pid>/<name>, worked out once while the process runs: the same
    // window's process is asked at every opening, and an environment is kilobytes to go through.
    using Reading = std::optional<QString> (*)(const QByteArray &content, qint32 pid);
    std::optional<QString> readAs(qint32 pid, const QString &name, Reading reading);

private:
    struct Process;
    Process *kept(qint32 pid);
    // Whether the kept process has ended, asked once in a look.
    bool hasEnded(qint32 pid, Process &process);
    QString statPath(qint32 pid) const;

    QString m_procRoot;
    bool m_keepsFiles;
    QHash<qint32, std::shared_ptr<Process>> m_processes;
    bool m_inLook = false;
};

} // namespace tallowmark
