#pragma once

#include "overlay/HotCornerActivation.h"
#include "overlay/HotCornerSettings.h"
#include "platform/PointerAndScreens.h"
#include "platform/PointerMotionWatch.h"

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

namespace tallowmark {

// The hot corner's decisions, without timers or platform: each tick is given the time, the pointer
// and the screens, and answers the lines to log and, at most, one fire. Durations are measured on the
// monotonic clock; wall time only names the end of a quiet time in log lines.
class HotCornerTracker {
public:
    struct Instant {
        std::chrono::steady_clock::time_point monotonic;
        QDateTime wall;
    };

    // Questions asked of the rest of the program, lazily and in this order: ignored, overlay
    // visible, (cooldown, suppression), own window. An unset hook answers false.
    struct Hooks {
        std::function<bool()> shouldIgnoreTriggers;
        std::function<bool()> isOverlayVisible;
        std::function<bool(const QPointF &)> isPointOverTallowMarkOwnedWindow;
    };

    struct TickResult {
        QStringList lines;
        std::optional<HotCornerActivation> activation;
    };

    // The quiet time after the card hides, and after each fire.
    static constexpr std::chrono::milliseconds triggerSuppression{450};

    TickResult tick(const HotCornerSettings &settings, const Instant &now, const QPointF &pointer,
                    const QList<ScreenGeometry> &screens, const Hooks &hooks);
    // The lines to log (none when cooldownMs is below 1).
    QStringList beginCooldown(const HotCornerSettings &settings, const Instant &now);
    // Back outside: no entry, no dwell, not fired. Quiet times and log latches stay.
    void leaveZone();

    bool isInsideZone() const { return m_isInsideZone; }
    bool hasTriggeredForCurrentCornerEntry() const { return m_hasTriggeredForCurrentCornerEntry; }
    bool isDwelling() const { return m_zoneEnteredAt.has_value(); }
    // The pointer of the last tick was in the square (whether or not it entered past the gates).
    bool isPointerInSquare() const { return m_pointerInSquare; }
    // Nothing but pointer motion can change what the next tick decides (log lines of the gates
    // aside): the pointer is outside the square, or this entry has already fired. A pointer that
    // rests in the square while a gate holds is waiting for the gate to end, not for motion.
    bool waitsOnlyForPointerMotion() const { return !m_pointerInSquare || m_hasTriggeredForCurrentCornerEntry; }

    // The sensitive square at the corner of a screen frame (y downwards: top corners at minY).
    static QRectF zone(HotCorner corner, const QRectF &frame, double size);
    // How far the pointer is from the nearest square of the configured corner of any screen (0 inside
    // one); none without screens.
    static std::optional<double> distanceToNearestZone(const HotCornerSettings &settings, const QPointF &pointer,
                                                       const QList<ScreenGeometry> &screens);

    // How far past the square a corner's edges are held to account: a pointer thrown into the corner
    // crosses the screen's edge up to one motion report beside where the edge stops it (48 px at
    // 6,000 px/s and 125 reports a second).
    static constexpr int edgeStretchPastSquare = 64;
    // The stretches of the screens' outer edges at the configured corner of every screen, against
    // which a pointer thrown into a corner is pushed; not where another screen lies beyond (nothing
    // holds the pointer there), and none for a size that is no number.
    static QList<ScreenEdgeStretch> cornerEdges(const HotCornerSettings &settings, const QList<ScreenGeometry> &screens);

    // The text forms of log lines: {x, y}, {{x, y}, {w, h}}, 18.0 and 2025-01-31 09:15:02 +0000.
    static QString pointText(const QPointF &point);
    static QString rectText(const QRectF &rect);
    static QString sizeText(double size);
    static QString dateText(const QDateTime &date);

private:
    struct Deadline {
        std::chrono::steady_clock::time_point monotonic;
        QDateTime wall;
    };

    static Deadline deadlineAfter(const Instant &now, qint64 milliseconds);
    // True while the quiet time runs; clears it once it has ended.
    static bool holds(std::optional<Deadline> &deadline, bool &didLog, const Instant &now, const QString &line,
                      QStringList &lines);
    void handleZoneHover(const HotCornerSettings &settings, const Instant &now, const QPointF &pointer,
                         const ScreenGeometry &screen, const Hooks &hooks, TickResult &result);
    void handleZoneExit(const HotCornerSettings &settings, const QPointF &pointer, QStringList &lines);

    std::optional<std::chrono::steady_clock::time_point> m_zoneEnteredAt;
    bool m_isInsideZone = false;
    bool m_pointerInSquare = false;
    bool m_hasTriggeredForCurrentCornerEntry = false;
    std::optional<Deadline> m_cooldownUntil;
    std::optional<Deadline> m_suppressTriggersUntil;
    bool m_didLogCooldown = false;
    bool m_didLogTriggerSuppression = false;
    bool m_didLogIgnoredTriggerState = false;
};

} // namespace tallowmark
