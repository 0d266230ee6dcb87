#include "overlay/HotCornerTracker.h"

#include "core/UtcDateTime.h"
#include "overlay/ScreenLocator.h"

#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace tallowmark {

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// The line of pixels just outside a stretch, on the side the edge holds the pointer back from.
QRect outsideOf(const ScreenEdgeStretch &stretch)
{
    const QLine &line = stretch.line;
    switch (stretch.side) {
    case Qt::LeftEdge: return QRect(line.x1() - 1, line.y1(), 1, line.dy());
    case Qt::RightEdge: return QRect(line.x1(), line.y1(), 1, line.dy());
    case Qt::TopEdge: return QRect(line.x1(), line.y1() - 1, line.dx(), 1);
    case Qt::BottomEdge: return QRect(line.x1(), line.y1(), line.dx(), 1);
    }
    return {};
}

// The parts of a stretch with no screen beyond them: only there does the edge hold the pointer.
QList<ScreenEdgeStretch> outerParts(const ScreenEdgeStretch &stretch, const QList<ScreenGeometry> &screens)
{
    const bool vertical = stretch.side == Qt::LeftEdge || stretch.side == Qt::RightEdge;
    const QLine &line = stretch.line;
    // Each part as the first and last pixel along the line.
    QList<std::pair<int, int>> parts{vertical ? std::pair(line.y1(), line.y2()) : std::pair(line.x1(), line.x2())};
    const QRect outside = outsideOf(stretch);
    for (const ScreenGeometry &other : screens) {
        const QRect beyond = other.frame.toRect().intersected(outside);
        if (beyond.isEmpty())
            continue;
        const int first = vertical ? beyond.top() : beyond.left();
        const int last = vertical ? beyond.bottom() : beyond.right();
        QList<std::pair<int, int>> kept;
        for (const auto &[from, to] : parts) {
            if (first - 1 > from)
                kept.append({from, std::min(to, first - 1)});
            if (last + 1 < to)
                kept.append({std::max(from, last + 1), to});
        }
        parts = kept;
    }
    QList<ScreenEdgeStretch> result;
    for (const auto &[from, to] : parts) {
        if (from < to)
            result.append({stretch.side, vertical ? QLine(line.x1(), from, line.x1(), to) : QLine(from, line.y1(), to, line.y1())});
    }
    return result;
}

bool ask(const std::function<bool()> &hook)
{
    return hook && hook();
}

QString booleanText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Whole numbers print without a fraction, others in their shortest form.
QString numberText(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

const QDateTime &latestDisplayableDate()
{
    static const QDateTime latest = utcDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999));
    return latest;
}

} // namespace

QRectF HotCornerTracker::zone(HotCorner corner, const QRectF &frame, double size)
{
    const double left = frame.left();
    const double right = frame.right() - size;
    const double top = frame.top();
    const double bottom = frame.bottom() - size;
    switch (corner) {
    case HotCorner::topRight: return QRectF(right, top, size, size);
    case HotCorner::topLeft: return QRectF(left, top, size, size);
    case HotCorner::bottomRight: return QRectF(right, bottom, size, size);
    case HotCorner::bottomLeft: return QRectF(left, bottom, size, size);
    }
    return {};
}

std::optional<double> HotCornerTracker::distanceToNearestZone(const HotCornerSettings &settings,
                                                             const QPointF &pointer,
                                                             const QList<ScreenGeometry> &screens)
{
    std::optional<double> nearest;
    for (const ScreenGeometry &screen : screens) {
        const QRectF square = zone(settings.corner, screen.frame, settings.activationZoneSize);
        const double dx = std::max({square.left() - pointer.x(), 0.0, pointer.x() - square.right()});
        const double dy = std::max({square.top() - pointer.y(), 0.0, pointer.y() - square.bottom()});
        const double distance = std::hypot(dx, dy);
        if (!nearest || distance < *nearest)
            nearest = distance;
    }
    return nearest;
}

QList<ScreenEdgeStretch> HotCornerTracker::cornerEdges(const HotCornerSettings &settings,
                                                       const QList<ScreenGeometry> &screens)
{
    if (!std::isfinite(settings.activationZoneSize))
        return {};
    const bool left = settings.corner == HotCorner::topLeft || settings.corner == HotCorner::bottomLeft;
    const bool top = settings.corner == HotCorner::topLeft || settings.corner == HotCorner::topRight;
    const double length = std::max(settings.activationZoneSize, 0.0) + edgeStretchPastSquare;
    QList<ScreenEdgeStretch> stretches;
    for (const ScreenGeometry &screen : screens) {
        const QRect frame = screen.frame.toRect();
        const int along = int(std::min(length, double(frame.width())));
        const int down = int(std::min(length, double(frame.height())));
        const int x = left ? frame.x() : frame.x() + frame.width();
        const int y = top ? frame.y() : frame.y() + frame.height();
        const int farX = left ? x + along : x - along;
        const int farY = top ? y + down : y - down;
        stretches += outerParts({left ? Qt::LeftEdge : Qt::RightEdge, QLine(x, std::min(y, farY), x, std::max(y, farY))},
                                screens);
        stretches += outerParts({top ? Qt::TopEdge : Qt::BottomEdge, QLine(std::min(x, farX), y, std::max(x, farX), y)},
                                screens);
    }
    return stretches;
}

QString HotCornerTracker::pointText(const QPointF &point)
{
    return QLatin1Char('{') + numberText(point.x()) + QStringLiteral(", ") + numberText(point.y()) + QLatin1Char('}');
}

QString HotCornerTracker::rectText(const QRectF &rect)
{
    return QLatin1Char('{') + pointText(rect.topLeft()) + QStringLiteral(", ")
        + pointText(QPointF(rect.width(), rect.height())) + QLatin1Char('}');
}

QString HotCornerTracker::sizeText(double size)
{
    const QString text = numberText(size);
    const bool whole = std::isfinite(size) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'));
    return whole ? text + QStringLiteral(".0") : text;
}

QString HotCornerTracker::dateText(const QDateTime &date)
{
    return date.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");
}

// Saturates: a huge stored duration means "for ever", never an overflow into the past.
HotCornerTracker::Deadline HotCornerTracker::deadlineAfter(const Instant &now, qint64 milliseconds)
{
    Deadline deadline;
    const auto room = std::chrono::duration_cast<std::chrono::milliseconds>(steady_clock::time_point::max() - now.monotonic);
    deadline.monotonic = milliseconds >= room.count() ? steady_clock::time_point::max()
                                                      : now.monotonic + std::chrono::milliseconds(milliseconds);
    qint64 wall = 0;
    const qint64 latest = latestDisplayableDate().toMSecsSinceEpoch();
    if (__builtin_add_overflow(now.wall.toMSecsSinceEpoch(), milliseconds, &wall) || wall > latest)
        wall = latest;
    deadline.wall = utcFromMSecsSinceEpoch(wall);
    return deadline;
}

bool HotCornerTracker::holds(std::optional<Deadline> &deadline, bool &didLog, const Instant &now, const QString &line,
                             QStringList &lines)
{
    if (!deadline)
        return false;
    if (now.monotonic < deadline->monotonic) {
        if (!didLog) {
            didLog = true;
            lines.append(line + dateText(deadline->wall));
        }
        return true;
    }
    deadline.reset();
    didLog = false;
    return false;
}

HotCornerTracker::TickResult HotCornerTracker::tick(const HotCornerSettings &settings, const Instant &now,
                                                   const QPointF &pointer, const QList<ScreenGeometry> &screens,
                                                   const Hooks &hooks)
{
    TickResult result;
    const std::optional<ScreenGeometry> screen = ScreenLocator::screen(pointer, screens);
    const bool inside = screen
        && ScreenLocator::contains(zone(settings.corner, screen->frame, settings.activationZoneSize), pointer);
    m_pointerInSquare = inside;
    // Leaving re-arms the corner even while the gates below block triggers.
    if (!inside)
        handleZoneExit(settings, pointer, result.lines);

    const auto gateHolds = [&] {
        if (ask(hooks.shouldIgnoreTriggers)) {
            if (!m_didLogIgnoredTriggerState) {
                m_didLogIgnoredTriggerState = true;
                result.lines.append(QStringLiteral("trigger ignored because TallowMark is frontmost"));
            }
            return true;
        }
        m_didLogIgnoredTriggerState = false;
        return ask(hooks.isOverlayVisible)
            || holds(m_cooldownUntil, m_didLogCooldown, now, QStringLiteral("cooldown active until="), result.lines)
            || holds(m_suppressTriggersUntil, m_didLogTriggerSuppression, now,
                     QStringLiteral("trigger suppression active until="), result.lines)
            || (hooks.isPointOverTallowMarkOwnedWindow && hooks.isPointOverTallowMarkOwnedWindow(pointer));
    };
    if (gateHolds()) {
        // The dwell starts again from zero once nothing blocks.
        m_zoneEnteredAt.reset();
        return result;
    }
    if (inside)
        handleZoneHover(settings, now, pointer, *screen, hooks, result);
    return result;
}

void HotCornerTracker::handleZoneHover(const HotCornerSettings &settings, const Instant &now, const QPointF &pointer,
                                       const ScreenGeometry &screen, const Hooks &hooks, TickResult &result)
{
    const QString corner = rawValue(settings.corner);
    if (!m_isInsideZone) {
        // The entering tick never fires, whatever the delay.
        m_isInsideZone = true;
        m_zoneEnteredAt = now.monotonic;
        result.lines.append(QStringLiteral("entered zone corner=") + corner + QStringLiteral(" cursor=")
                            + pointText(pointer) + QStringLiteral(" screenFrame=") + rectText(screen.frame));
        return;
    }
    if (m_hasTriggeredForCurrentCornerEntry)
        return;
    if (!m_zoneEnteredAt) {
        m_zoneEnteredAt = now.monotonic;
        return;
    }
    const qint64 elapsed = std::chrono::duration_cast<milliseconds>(now.monotonic - *m_zoneEnteredAt).count();
    if (elapsed < settings.hoverDelayMs)
        return;
    m_suppressTriggersUntil = deadlineAfter(now, triggerSuppression.count());
    m_didLogTriggerSuppression = false;
    m_hasTriggeredForCurrentCornerEntry = true;
    result.lines.append(QStringLiteral("activation fired corner=") + corner + QStringLiteral(" cursor=")
                        + pointText(pointer) + QStringLiteral(" screenFrame=") + rectText(screen.frame)
                        + QStringLiteral(" overlayVisible=") + booleanText(ask(hooks.isOverlayVisible)));
    result.activation = HotCornerActivation{settings.corner, screen, pointer};
}

void HotCornerTracker::handleZoneExit(const HotCornerSettings &settings, const QPointF &pointer, QStringList &lines)
{
    if (!m_isInsideZone)
        return;
    lines.append(QStringLiteral("exited zone corner=") + rawValue(settings.corner) + QStringLiteral(" cursor=")
                 + pointText(pointer));
    leaveZone();
}

void HotCornerTracker::leaveZone()
{
    m_hasTriggeredForCurrentCornerEntry = false;
    m_isInsideZone = false;
    m_zoneEnteredAt.reset();
}

QStringList HotCornerTracker::beginCooldown(const HotCornerSettings &settings, const Instant &now)
{
    if (settings.cooldownMs < 1)
        return {};
    m_cooldownUntil = deadlineAfter(now, settings.cooldownMs);
    m_didLogCooldown = false;
    m_zoneEnteredAt.reset();
    return {QStringLiteral("cooldown started ms=") + QString::number(settings.cooldownMs)};
}

} // namespace tallowmark
