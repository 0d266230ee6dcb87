#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tallowmark {

// Bounds what developer mode writes: its verbose lines (every window title, every context change)
// ran to about 16 MB an hour into the session's log, with no end. A line is cut to `lineLimit`
// characters, and verbose lines stop for the rest of an hour once `budgetBytes` were written in it;
// a line says so when they stop, and how many were held back when they start again. Warnings and
// errors always pass (cut like the rest). Safe from any thread.
class LogVolumeCap final {
public:
    static constexpr qint64 budgetBytes = 2LL * 1024 * 1024;
    static constexpr qint64 periodMs = 60LL * 60 * 1000;
    static constexpr qsizetype lineLimit = 2048;

    // `monotonicMs`: the time on a monotonic clock; a steady clock of its own when none is given.
    explicit LogVolumeCap(std::function<qint64()> monotonicMs = {});

    struct Admission {
        bool write = true;
        // Lines about the cap itself, written before the line (or alone, when it is held back).
        QStringList notes;
    };

    // `verbose`: a developer-mode line, which the budget holds back.
    Admission admit(qsizetype lineBytes, bool verbose);

    // The line cut to `lineLimit`, saying how much was left out.
    static QString bounded(const QString &line);

private:
    std::function<qint64()> m_monotonicMs;
    QMutex m_mutex;
    std::optional<qint64> m_periodStart;
    qint64 m_written = 0;
    qint64 m_heldBack = 0;
};

} // namespace tallowmark
