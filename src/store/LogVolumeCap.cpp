#include "store/LogVolumeCap.h"

#include <QMutexLocker>

#include <chrono>

namespace tallowmark {

LogVolumeCap::LogVolumeCap(std::function<qint64()> monotonicMs)
    : m_monotonicMs(std::move(monotonicMs))
{
    if (!m_monotonicMs) {
        m_monotonicMs = [] {
            return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count());
        };
    }
}

LogVolumeCap::Admission LogVolumeCap::admit(qsizetype lineBytes, bool verbose)
{
    const qint64 now = m_monotonicMs();
    const QMutexLocker locker(&m_mutex);
    Admission admission;
    if (!m_periodStart || now - *m_periodStart >= periodMs) {
        if (m_heldBack > 0) {
            admission.notes.append(
                QStringLiteral("[TallowMarkDiagnostics] %1 verbose lines were held back in the last hour").arg(m_heldBack));
        }
        m_periodStart = now;
        m_written = 0;
        m_heldBack = 0;
    }
    if (verbose && m_written + lineBytes > budgetBytes) {
        if (m_heldBack++ == 0) {
            admission.notes.append(QStringLiteral("[TallowMarkDiagnostics] verbose lines are held back for the rest of the "
                                                  "hour: %1 MiB were written in it, the most developer mode writes an hour")
                                       .arg(budgetBytes / (1024 * 1024)));
        }
        admission.write = false;
        return admission;
    }
    m_written += lineBytes;
    return admission;
}

QString LogVolumeCap::bounded(const QString &line)
{
    if (line.size() <= lineLimit)
        return line;
    return line.left(lineLimit) + QStringLiteral("… (%1 more characters)").arg(line.size() - lineLimit);
}

} // namespace tallowmark
