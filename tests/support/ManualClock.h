#pragma once

#include "core/UtcDateTime.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <QMutex>

namespace tallowmark {

// A clock that stands still until the test moves it; every reading is also counted.
class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime start = utcDateTime(QDate(2025, 3, 1), QTime(9, 15)))
        : m_now(std::move(start))
    {
    }

    QDateTime now() const override
    {
        QMutexLocker lock(&m_mutex);
        return m_now;
    }
    std::chrono::steady_clock::time_point monotonicNow() const override
    {
        QMutexLocker lock(&m_mutex);
        return std::chrono::steady_clock::time_point(std::chrono::milliseconds(m_now.toMSecsSinceEpoch()));
    }

    void advance(qint64 milliseconds)
    {
        QMutexLocker lock(&m_mutex);
        m_now = m_now.addMSecs(milliseconds);
    }
    void set(QDateTime now)
    {
        QMutexLocker lock(&m_mutex);
        m_now = std::move(now);
    }

private:
    mutable QMutex m_mutex;
    QDateTime m_now;
};

} // namespace tallowmark
