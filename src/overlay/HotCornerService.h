#pragma once

#include "overlay/HotCornerActivation.h"
#include "overlay/HotCornerSettings.h"
#include "overlay/HotCornerTracker.h"
#include "platform/Logger.h"
#include "platform/PointerAndScreens.h"
#include "store/TallowMarkDiagnostics.h"

#include <QObject>
#include <QPointF>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

namespace tallowmark {

class Clock;
class PointerAndScreens;
class PointerMotionWatch;
class UserDefaults;

// Turns a pointer resting in the chosen screen corner into one trigger of the quick card. Polls the
// pointer every 75 ms while enabled; while the pointer is far from every corner square, the next
// look waits as long as a fast hand needs to reach the nearest square, so a pointer moving about the
// screen costs a few looks a second; where the desktop can time such a look itself, it does, and
// goes on looking by itself while the pointer stays far, and waits by itself for a far pointer that
// stands still to move, so that only a pointer within reach of a square wakes us. When the pointer
// stands still where only its motion can change
// anything (outside the square, or in it after this entry fired), the poll sleeps until the desktop
// reports the next motion. Where the desktop's looks also come as soon as the pointer rests, far
// looks may be much further apart (driftingPointerPace); where it reports the pointer pushed against
// the screen's edges at the corner, as a pointer thrown there is, such a push looks at once.
// Owns and stores the settings. Main thread only.
class HotCornerService final : public QObject {
    Q_OBJECT
    Q_PROPERTY(tallowmark::HotCornerSettings settings READ settings NOTIFY settingsChanged)

public:
    using NextLook = PointerAndScreens::NextLook;

    static constexpr std::chrono::milliseconds tickInterval{75};
    // Ticks with the pointer unmoved before the poll sleeps.
    static constexpr int stillTicksBeforeSleep = 4;
    // How far apart looks at a pointer far from every square may be: no pointer reaches a square
    // sooner than its distance at the fastest speed, and looks are at most the longest wait apart. A
    // faster pointer may be seen in the square up to one wait late; a higher speed costs more looks.
    struct LookPace {
        double fastestSpeed; // pixels a second
        std::chrono::milliseconds longestWait;
    };
    // Any pointer: as fast as a hand throws it.
    static constexpr LookPace anyPointerPace{6000.0, std::chrono::milliseconds(1000)};
    // Where the desktop tells when the pointer has come to rest (a hand stops once it has brought or
    // thrown the pointer into a corner), the looks need only catch one that drifts into a square and
    // on about it without a pause; a hand still pushing against the corner's edges is told apart.
    static constexpr LookPace driftingPointerPace{500.0, std::chrono::milliseconds(3000)};

    // The wait before the next look with the pointer this far from the nearest square.
    static std::chrono::milliseconds intervalForDistance(std::optional<double> distance,
                                                         const LookPace &pace = anyPointerPace);
    // For the looks the desktop repeats by itself far from the squares: when it looks again after
    // seeing the pointer at `seen` (once it moves, when it stood still since `previous`), or none when
    // the service must look at it itself, because it came within a tick's reach of a square.
    static std::optional<NextLook> waitBeforeLookingAgain(const HotCornerSettings &settings,
                                                          const QList<ScreenGeometry> &screens, const QPointF &previous,
                                                          const QPointF &seen, const LookPace &pace = anyPointerPace);

    HotCornerService(UserDefaults &userDefaults, PointerAndScreens &pointerAndScreens,
                     PointerMotionWatch &pointerMotionWatch, const Clock &clock, QObject *parent = nullptr);
    ~HotCornerService() override;

    void startMonitoring();
    void stopMonitoring();
    // The only way to change the settings.
    void updateSettings(const HotCornerSettings &settings);
    // Called each time the quick card has hidden.
    void beginCooldown();

    const HotCornerSettings &settings() const { return m_settings; }
    // From startMonitoring() until stopMonitoring(), polling or asleep.
    bool isMonitoring() const { return m_monitoring; }
    bool isPolling() const { return m_timer.isActive() || m_pendingLook.has_value(); }
    // Whether the window thread looks at the pointer by a timer of its own: not while the poll sleeps,
    // nor while the desktop's looks go on by themselves.
    bool looksByItsOwnTimer() const { return m_timer.isActive(); }
    // False where the desktop does not show us the pointer (a Wayland session): nothing is watched.
    bool isAvailable() const;

    // Set by the window coordinator; an unset question answers false, an unset onTrigger drops the fire.
    std::function<void(const HotCornerActivation &)> onTrigger;
    std::function<bool()> isOverlayVisible;
    std::function<bool()> shouldIgnoreTriggers;
    std::function<bool(const QPointF &)> isPointOverTallowMarkOwnedWindow;

signals:
    void settingsChanged();

private:
    void tick();
    void lookAt(const QPointF &pointer);
    // The next look at a pointer outside the squares, this far from the nearest.
    void scheduleLook(std::optional<double> distance, const QPointF &pointer, const QList<ScreenGeometry> &screens);
    void scheduleTick(std::chrono::milliseconds interval);
    void pointerLocated(quint64 ask, const QPointF &pointer);
    // Stops the timer and forgets the look the desktop times (its answer is not looked at).
    void cancelNextLook();
    bool sleepUntilPointerMoves();
    // Watches the edges of the configured corner of every screen where the desktop can.
    void watchCornerEdges();
    void wake();
    HotCornerTracker::Instant now() const;
    QString settingsText() const;
    void log(const QString &message, TallowMarkDiagnosticsLevel level = TallowMarkDiagnosticsLevel::verbose) const;

    UserDefaults &m_userDefaults;
    PointerAndScreens &m_pointerAndScreens;
    PointerMotionWatch &m_pointerMotionWatch;
    const Clock &m_clock;
    Logger m_logger{QStringLiteral("HotCorner")};

    HotCornerSettings m_settings;
    HotCornerTracker m_tracker;
    QTimer m_timer;
    bool m_monitoring = false;
    std::optional<QPointF> m_lastPointer;
    int m_stillTicks = 0;
    // The look the desktop times for us, by the number it gave the ask.
    std::optional<quint64> m_pendingLook;
    // Counts the changes of how the next look comes (stop, wake, sleep): a look that sees one happen
    // during its callbacks leaves the next look to whoever made it.
    quint64 m_scheduleChanges = 0;
};

} // namespace tallowmark
