#include "overlay/HotCornerService.h"

#include "platform/Clock.h"
#include "platform/PointerAndScreens.h"
#include "platform/PointerMotionWatch.h"
#include "platform/UserDefaults.h"
#include "store/TallowMarkDiagnostics.h"

#include <algorithm>
#include <cmath>

namespace tallowmark {

HotCornerService::HotCornerService(UserDefaults &userDefaults, PointerAndScreens &pointerAndScreens,
                                   PointerMotionWatch &pointerMotionWatch, const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_userDefaults(userDefaults)
    , m_pointerAndScreens(pointerAndScreens)
    , m_pointerMotionWatch(pointerMotionWatch)
    , m_clock(clock)
    , m_settings(HotCornerSettings::load(userDefaults))
{
    m_timer.setInterval(tickInterval);
    connect(&m_timer, &QTimer::timeout, this, &HotCornerService::tick);
    connect(&m_pointerMotionWatch, &PointerMotionWatch::pointerMoved, this, &HotCornerService::wake);
    connect(&m_pointerMotionWatch, &PointerMotionWatch::pointerPushedAgainstEdge, this, &HotCornerService::wake);
    // New screens move the corners, and can put the still pointer into a corner square.
    connect(&m_pointerAndScreens, &PointerAndScreens::screensChanged, this, [this] {
        if (m_monitoring)
            watchCornerEdges();
        wake();
    });
    connect(&m_pointerAndScreens, &PointerAndScreens::pointerLocated, this, &HotCornerService::pointerLocated);
    log(settingsText());
}

HotCornerService::~HotCornerService()
{
    if (m_monitoring)
        m_pointerMotionWatch.stopWatching();
    m_pointerMotionWatch.watchEdges({});
}

bool HotCornerService::isAvailable() const
{
    return m_pointerAndScreens.followsPointerEverywhere();
}

void HotCornerService::startMonitoring()
{
    if (!m_settings.enabled) {
        stopMonitoring();
        log(QStringLiteral("monitoring not started; enabled=false"));
        return;
    }
    // A stale pointer would open the card by itself; no timer runs where the pointer cannot be seen.
    if (!isAvailable()) {
        if (m_monitoring)
            stopMonitoring();
        log(QStringLiteral("monitoring not started; the desktop does not show the pointer to other programs"));
        return;
    }
    // The corner may have changed.
    watchCornerEdges();
    if (m_monitoring) {
        wake();
        return;
    }
    m_monitoring = true;
    m_lastPointer.reset();
    m_stillTicks = 0;
    m_timer.start(tickInterval);
    log(QStringLiteral("monitoring started"));
}

void HotCornerService::stopMonitoring()
{
    if (m_monitoring)
        m_pointerMotionWatch.stopWatching();
    m_monitoring = false;
    m_pointerMotionWatch.watchEdges({});
    cancelNextLook();
    m_tracker.leaveZone();
    log(QStringLiteral("monitoring stopped"));
}

void HotCornerService::updateSettings(const HotCornerSettings &settings)
{
    if (settings == m_settings)
        return;
    m_settings = settings;
    emit settingsChanged();
    if (!m_settings.store(m_userDefaults))
        log(QStringLiteral("settings persist failed"), TallowMarkDiagnosticsLevel::error);
    m_tracker.leaveZone();
    log(QStringLiteral("settings updated ") + settingsText());
    if (m_settings.enabled)
        startMonitoring();
    else
        stopMonitoring();
}

void HotCornerService::beginCooldown()
{
    const QStringList lines = m_tracker.beginCooldown(m_settings, now());
    for (const QString &line : lines)
        log(line);
}

void HotCornerService::tick()
{
    if (!m_settings.enabled) {
        stopMonitoring();
        return;
    }
    lookAt(m_pointerAndScreens.pointerLocation());
}

void HotCornerService::pointerLocated(quint64 ask, const QPointF &pointer)
{
    // Answers to looks cancelled since are old news.
    if (m_pendingLook != ask)
        return;
    m_pendingLook.reset();
    // A pointer found where the last look saw it, one wait of the desktop's later, is still: the poll
    // may sleep at once rather than after further waits, each up to seconds long.
    if (m_lastPointer == pointer)
        m_stillTicks = stillTicksBeforeSleep - 1;
    lookAt(pointer);
}

void HotCornerService::lookAt(const QPointF &pointer)
{
    const quint64 scheduleChanges = m_scheduleChanges;
    const QList<ScreenGeometry> screens = m_pointerAndScreens.screens();
    const HotCornerTracker::TickResult result = m_tracker.tick(
        m_settings, now(), pointer, screens,
        {shouldIgnoreTriggers, isOverlayVisible, isPointOverTallowMarkOwnedWindow});
    for (const QString &line : result.lines)
        log(line);

    m_stillTicks = m_lastPointer == pointer ? m_stillTicks + 1 : 0;
    m_lastPointer = pointer;

    if (result.activation && onTrigger)
        onTrigger(*result.activation);
    // The callback may have stopped or restarted the poll.
    if (m_scheduleChanges != scheduleChanges)
        return;
    if (m_stillTicks >= stillTicksBeforeSleep && m_tracker.waitsOnlyForPointerMotion() && sleepUntilPointerMoves())
        return;
    // Only a pointer outside the squares may be looked at less often; inside, the dwell, the gates
    // and the exit need every tick.
    if (m_tracker.isPointerInSquare())
        scheduleTick(tickInterval);
    else
        scheduleLook(HotCornerTracker::distanceToNearestZone(m_settings, pointer, screens), pointer, screens);
}

void HotCornerService::scheduleLook(std::optional<double> distance, const QPointF &pointer,
                                    const QList<ScreenGeometry> &screens)
{
    // A look the desktop times wakes us once, for its answer, and not at all while it finds the
    // pointer still far away; our timer and a read after it wake us twice a look.
    const bool restsAreSeen = m_pointerAndScreens.timedLooksSeeThePointerRest();
    const LookPace pace = restsAreSeen ? driftingPointerPace : anyPointerPace;
    const std::chrono::milliseconds interval = intervalForDistance(distance, pace);
    if (interval > tickInterval) {
        PointerAndScreens::LookAgain lookAgain = [settings = m_settings, screens, previous = pointer,
                                                  pace](const QPointF &seen) mutable {
            const std::optional<NextLook> next = waitBeforeLookingAgain(settings, screens, previous, seen, pace);
            previous = seen;
            return next;
        };
        if (const std::optional<quint64> ask =
                m_pointerAndScreens.locatePointerAfter(interval, std::move(lookAgain), restsAreSeen)) {
            m_timer.stop();
            m_pendingLook = ask;
            return;
        }
    }
    // Our own timer is not ended by a rest: it keeps the pace for any pointer.
    scheduleTick(intervalForDistance(distance));
}

void HotCornerService::scheduleTick(std::chrono::milliseconds interval)
{
    if (!m_timer.isActive())
        m_timer.start(interval);
    else if (m_timer.intervalAsDuration() != interval)
        m_timer.setInterval(interval);
}

void HotCornerService::cancelNextLook()
{
    m_timer.stop();
    if (m_pendingLook)
        m_pointerAndScreens.cancelPointerLocation(*m_pendingLook);
    m_pendingLook.reset();
    ++m_scheduleChanges;
}

std::chrono::milliseconds HotCornerService::intervalForDistance(std::optional<double> distance, const LookPace &pace)
{
    if (!distance || !std::isfinite(*distance))
        return tickInterval;
    const double reach = *distance / pace.fastestSpeed * 1000.0;
    if (reach >= double(pace.longestWait.count()))
        return pace.longestWait;
    return std::max(tickInterval, std::chrono::milliseconds(qint64(reach)));
}

std::optional<HotCornerService::NextLook> HotCornerService::waitBeforeLookingAgain(
    const HotCornerSettings &settings, const QList<ScreenGeometry> &screens, const QPointF &previous,
    const QPointF &seen, const LookPace &pace)
{
    const std::chrono::milliseconds wait =
        intervalForDistance(HotCornerTracker::distanceToNearestZone(settings, seen, screens), pace);
    if (wait <= tickInterval)
        return std::nullopt;
    // Far from every square, only motion can change what a look decides (the gates and the dwell
    // count only inside one): a still pointer is looked at again once it moves.
    if (seen == previous)
        return NextLook::onceThePointerMoves();
    return NextLook::after(wait);
}

bool HotCornerService::sleepUntilPointerMoves()
{
    if (!m_pointerMotionWatch.isAvailable())
        return false;
    cancelNextLook();
    m_pointerMotionWatch.watchForNextMotion();
    return true;
}

void HotCornerService::watchCornerEdges()
{
    m_pointerMotionWatch.watchEdges(HotCornerTracker::cornerEdges(m_settings, m_pointerAndScreens.screens()));
}

void HotCornerService::wake()
{
    // A poll at the full rate sees the change soon enough; a longer wait was chosen for what changed.
    if (!m_monitoring || (m_timer.isActive() && m_timer.intervalAsDuration() == tickInterval))
        return;
    m_pointerMotionWatch.stopWatching();
    cancelNextLook();
    m_stillTicks = 0;
    m_timer.start(tickInterval);
    // At once: a pointer thrown into the corner is seen now, not a tick later.
    tick();
}

HotCornerTracker::Instant HotCornerService::now() const
{
    return {m_clock.monotonicNow(), m_clock.now()};
}

QString HotCornerService::settingsText() const
{
    return QStringLiteral("enabled=") + (m_settings.enabled ? QStringLiteral("true") : QStringLiteral("false"))
        + QStringLiteral(" corner=") + rawValue(m_settings.corner) + QStringLiteral(" zone=")
        + HotCornerTracker::sizeText(m_settings.activationZoneSize) + QStringLiteral(" hoverDelayMs=")
        + QString::number(m_settings.hoverDelayMs) + QStringLiteral(" cooldownMs=")
        + QString::number(m_settings.cooldownMs);
}

void HotCornerService::log(const QString &message, TallowMarkDiagnosticsLevel level) const
{
    TallowMarkDiagnostics::log(message, QStringLiteral("[TallowMarkHotCorner]"), m_logger, level);
}

} // namespace tallowmark

#include "moc_HotCornerService.cpp"
