#pragma once

#include "platform/Clock.h"

#include <QString>

namespace tallowmark {

// When SQLite's check of the whole store file is worth what it costs (it reads every page): after a
// run that ended without closing the store (a crash, a power cut), and otherwise once a week. Damage
// the store's own reads and writes meet is handled where they meet it. Kept beside the store file:
// "<store>-running" while a run may write to it, "<store>-checked" with the date of the last check.
class StoreCheckSchedule final {
public:
    static constexpr qint64 daysBetweenChecks = 7;

    StoreCheckSchedule(const QString &databasePath, const Clock &clock);

    // At the start of a run: whether the check is due, and this run marked as running.
    bool startRun();
    // The check read the whole file now.
    void noteChecked();
    // The run closed the store: the next one need not check for its sake.
    void endRun();

private:
    QString m_runningPath;
    QString m_checkedPath;
    const Clock &m_clock;
};

} // namespace tallowmark
