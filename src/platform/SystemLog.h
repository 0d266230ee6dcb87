#pragma once

#include <QString>

namespace tallowmark {

// The two places a log line goes: standard output and the system log.
class SystemLog {
public:
    enum class Type { Debug, Default, Error };

    virtual ~SystemLog() = default;

    virtual void writeStandardOutput(const QString &line) = 0;
    virtual void writeSystemLog(const QString &subsystem, const QString &category, Type type,
                                const QString &message) = 0;

    // The process-wide sink; tests swap it for a recording one.
    static SystemLog &shared();
    static void setShared(SystemLog *log); // nullptr restores the system sink
};

} // namespace tallowmark
