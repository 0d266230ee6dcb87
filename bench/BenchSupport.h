#pragma once

#include "platform/FileDialogs.h"
#include "platform/SystemLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace tallowmark::bench {

class QuietLog final : public SystemLog {
public:
    void writeStandardOutput(const QString &) override {}
    void writeSystemLog(const QString &, const QString &, Type, const QString &) override {}
};

// A bench never asks the user for a place: every file dialog is cancelled.
class NoDialogs final : public FileDialogs {
public:
    std::optional<QString> chooseSaveLocation(const SaveRequest &) override { return std::nullopt; }
    std::optional<QString> chooseItemToOpen(const OpenRequest &) override { return std::nullopt; }
};

// The machine's load over the last minute, printed beside each figure.
inline QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 0);
}

// Prints the usual table and keeps the time per iteration of each run for the summary after it.
class TimingReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                m_seconds[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
                m_cpuSeconds[run.benchmark_name()] = run.cpu_accumulated_time / static_cast<double>(run.iterations);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Seconds per iteration of the first run whose name starts with the prefix; 0 when none ran.
    double seconds(std::string_view prefix) const { return first(m_seconds, prefix); }
    // The same in processor time of this process, which a busy machine disturbs less.
    double cpuSeconds(std::string_view prefix) const { return first(m_cpuSeconds, prefix); }

private:
    static double first(const std::map<std::string, double> &values, std::string_view prefix)
    {
        for (const auto &[name, value] : values) {
            if (name.starts_with(prefix))
                return value;
        }
        return 0.0;
    }

    std::map<std::string, double> m_seconds;
    std::map<std::string, double> m_cpuSeconds;
};

// Runs the registered benchmarks with settings and data in a temporary home, never the user's, and
// without log output; prepare builds the data set, summarise prints what the table does not show.
// Widget benchmarks pass QApplication as the application type.
template <typename Application = QCoreApplication>
int runBenchmarks(int argc, char **argv, const std::function<void()> &prepare,
                         const std::function<void(const TimingReporter &)> &summarise)
{
    QTemporaryDir home;
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, home.filePath(QString::fromLatin1(variable)).toUtf8());
    Application app(argc, argv);
    QuietLog quiet;
    SystemLog::setShared(&quiet);
    benchmark::Initialize(&argc, argv);
    prepare();
    TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    summarise(reporter);
    benchmark::Shutdown();
    SystemLog::setShared(nullptr);
    return 0;
}

} // namespace tallowmark::bench
