#pragma once

#include "transfer/TransferWork.h"

#include <QElapsedTimer>
#include <QString>

namespace tallowmark {

// Tells a long transfer's progress as it goes, a step per unit of work (an item, a file), but no
// more often than a person can follow: a step is passed on once the work done has grown by a
// hundredth of the whole since the last one told, or a second has gone by, and always at the end.
class PacedProgress final {
public:
    PacedProgress(TransferProgressHandler handler, TallowMarkDataTransferProgress::Kind kind, QString title,
                  qint64 total);

    // Whether a step is told: at `completed` of `total`, `sinceLastMs` after the last one told at
    // `lastTold`.
    static bool due(qint64 completed, qint64 lastTold, qint64 total, qint64 sinceLastMs);

    // Tells this step whatever the pace (the first, the last, a change of phase).
    void tell(const QString &detail);
    // One more unit done: told when due.
    void advance(const QString &detail);
    // The last unit done: told in any case.
    void finish(const QString &detail);
    // Units done up to `completed` (never back): told when due.
    void advanceTo(qint64 completed, const QString &detail);
    qint64 completed() const { return m_completed; }

private:
    TransferProgressHandler m_handler;
    TallowMarkDataTransferProgress::Kind m_kind;
    QString m_title;
    qint64 m_total;
    qint64 m_completed = 0;
    qint64 m_lastTold = -1;
    QElapsedTimer m_sinceLast;
};

} // namespace tallowmark
