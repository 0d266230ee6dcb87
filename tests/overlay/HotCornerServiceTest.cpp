#include "overlay/HotCornerService.h"
#include "store/TallowMarkDiagnostics.h"
#include "support/FakePointerAndScreens.h"
#include "support/FakePointerMotionWatch.h"
#include "support/InMemoryUserDefaults.h"
#include "support/ManualClock.h"
#include "support/QtPrinters.h"
#include "support/RecordingSystemLog.h"

#include "overlay/HotCornerTestScreens.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

using namespace tallowmark::test;

// The service on its real 75 ms timer over a scripted pointer, a manual clock for the dwell and a
// motion watch the test moves.
class HotCornerServiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_defaults.installAsStandard();
        TallowMarkDiagnostics::developerModeEnabledKey.write(m_defaults, true);
        m_platform.attached = {mainScreen};
        m_platform.main = mainScreen;
        m_platform.pointer = middle;
    }

    std::unique_ptr<HotCornerService> makeService()
    {
        auto service = std::make_unique<HotCornerService>(m_defaults, m_platform, m_watch, m_clock);
        service->onTrigger = [this](const HotCornerActivation &activation) { m_activations.append(activation); };
        return service;
    }

    QStringList lines() const { return m_log.standardOutput().filter(QStringLiteral("[TallowMarkHotCorner]")); }

    bool waitForLine(const QString &text) const
    {
        return QTest::qWaitFor([&] { return !lines().filter(text).isEmpty(); }, 2000);
    }

    // Enters the corner, lets the dwell pass on the manual clock and waits for the fire.
    bool dwellInCorner(int expectedFires)
    {
        m_platform.pointer = bottomRightCorner;
        m_watch.move();
        if (!QTest::qWaitFor([&] { return lines().filter(QStringLiteral("entered zone")).size() == expectedFires; }, 2000))
            return false;
        m_clock.advance(300);
        return QTest::qWaitFor([&] { return m_activations.size() == expectedFires; }, 2000);
    }

    InMemoryUserDefaults m_defaults;
    RecordingSystemLog m_log;
    FakePointerAndScreens m_platform;
    FakePointerMotionWatch m_watch;
    ManualClock m_clock;
    QList<HotCornerActivation> m_activations;
};

} // namespace

TEST_F(HotCornerServiceTest, LoadsAndLogsItsSettingsAndStoresOnlyChanges)
{
    m_defaults.setData(HotCornerSettings::formerStorageKey(),
                       QByteArray(R"({"enabled":true,"corner":"topLeft","activationZoneSize":24,"hoverDelayMs":400,"cooldownMs":0})"));
    auto service = makeService();
    EXPECT_EQ(service->settings().corner, HotCorner::topLeft);
    EXPECT_EQ(lines(), QStringList{QStringLiteral(
                           "[TallowMarkHotCorner] enabled=true corner=topLeft zone=24.0 hoverDelayMs=400 cooldownMs=0")});
    EXPECT_FALSE(service->isMonitoring());

    QSignalSpy changed(service.get(), &HotCornerService::settingsChanged);
    const QByteArray stored = m_defaults.data(HotCornerSettings::storageKey());
    service->updateSettings(service->settings());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(lines().size(), 1);

    HotCornerSettings disabled = service->settings();
    disabled.enabled = false;
    service->updateSettings(disabled);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(HotCornerSettings::fromJson(m_defaults.data(HotCornerSettings::storageKey())), disabled);
    EXPECT_NE(m_defaults.data(HotCornerSettings::storageKey()), stored);
    EXPECT_EQ(lines().mid(1), (QStringList{
                                  QStringLiteral("[TallowMarkHotCorner] settings updated enabled=false corner=topLeft "
                                                 "zone=24.0 hoverDelayMs=400 cooldownMs=0"),
                                  QStringLiteral("[TallowMarkHotCorner] monitoring stopped"),
                              }));

    service->startMonitoring();
    EXPECT_FALSE(service->isMonitoring());
    EXPECT_EQ(lines().mid(3), (QStringList{QStringLiteral("[TallowMarkHotCorner] monitoring stopped"),
                                           QStringLiteral("[TallowMarkHotCorner] monitoring not started; enabled=false")}));

    HotCornerSettings unencodable = disabled;
    unencodable.activationZoneSize = qQNaN();
    service->updateSettings(unencodable);
    EXPECT_TRUE(std::isnan(service->settings().activationZoneSize));
    EXPECT_EQ(HotCornerSettings::fromJson(m_defaults.data(HotCornerSettings::storageKey())), disabled);
    EXPECT_TRUE(lines().contains(QStringLiteral("[TallowMarkHotCorner] settings persist failed")));
}

TEST_F(HotCornerServiceTest, AStillPointerPutsThePollToSleepAndMotionWakesItForTheCorner)
{
    auto service = makeService();
    service->startMonitoring();
    service->startMonitoring();
    EXPECT_EQ(lines().filter(QStringLiteral("monitoring started")).size(), 1);

    // Outside every corner and unmoved: the poll stops and waits for the pointer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_watch.isWatching(); }, 2000));
    EXPECT_FALSE(service->isPolling());
    EXPECT_TRUE(service->isMonitoring());
    EXPECT_GE(m_platform.pointerReads, HotCornerService::stillTicksBeforeSleep + 1);

    ASSERT_TRUE(dwellInCorner(1));
    EXPECT_EQ(m_activations.first(), (HotCornerActivation{HotCorner::bottomRight, mainScreen, bottomRightCorner}));

    // Resting in the corner after the fire only its motion matters: asleep again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_watch.isWatching(); }, 2000));
    m_platform.pointer = middle;
    m_watch.move();
    ASSERT_TRUE(waitForLine(QStringLiteral("exited zone")));
    m_clock.advance(1000); // past the suppression
    ASSERT_TRUE(dwellInCorner(2));

    service->stopMonitoring();
    EXPECT_FALSE(m_watch.isWatching());
    EXPECT_FALSE(service->isPolling());
}

// The pointer reaches the corner while the card shows and stays there: once the card hides and the
// cooldown ends, a full dwell fires the corner without any motion.
TEST_F(HotCornerServiceTest, APointerRestingInTheCornerFiresOnceTheGateEnds)
{
    bool cardVisible = true;
    auto service = makeService();
    service->isOverlayVisible = [&cardVisible] { return cardVisible; };
    m_platform.pointer = bottomRightCorner;
    service->startMonitoring();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_platform.pointerReads >= 2 * HotCornerService::stillTicksBeforeSleep; },
                                2000));
    EXPECT_TRUE(service->isPolling());
    EXPECT_FALSE(m_watch.isWatching());

    cardVisible = false;
    service->beginCooldown();
    m_clock.advance(service->settings().cooldownMs + 1);
    ASSERT_TRUE(waitForLine(QStringLiteral("entered zone")));
    m_clock.advance(service->settings().hoverDelayMs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_activations.size() == 1; }, 2000));
}

// Far from every square the next look waits as long as a pointer at 6,000 px/s needs to get there,
// never less than a tick and never more than a second.
TEST(HotCornerServiceIntervalTest, TheWaitGrowsWithTheDistanceToTheNearestSquare)
{
    using std::chrono::milliseconds;
    const struct {
        std::optional<double> distance;
        milliseconds interval;
    } cases[] = {
        {std::nullopt, milliseconds(75)}, {0.0, milliseconds(75)},      {450.0, milliseconds(75)},
        {1000.0, milliseconds(166)},      {1673.3, milliseconds(278)},  {6000.0, milliseconds(1000)},
        {1e12, milliseconds(1000)},       {qQNaN(), milliseconds(75)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.distance ? *c.distance : -1.0);
        EXPECT_EQ(HotCornerService::intervalForDistance(c.distance), c.interval);
    }
}

// Far from the square the desktop times the look, when it can, and its answer is the look; near the
// square, and in it, the timer looks every tick.
TEST_F(HotCornerServiceTest, FarFromTheSquareTheDesktopTimesTheLookNearItTheTimerDoes)
{
    m_platform.offersTimedLooks = true;
    m_platform.pointer = QPointF(0, 0);
    auto service = makeService();
    service->startMonitoring();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_platform.timedLooks.isEmpty(); }, 2000));
    EXPECT_EQ(m_platform.timedLooks, QList{HotCornerService::intervalForDistance(std::hypot(1422.0, 882.0))});
    EXPECT_EQ(m_platform.pointerReads, 1);
    EXPECT_TRUE(service->isPolling());

    // The answer says where the pointer was when the wait had passed: in the square.
    m_platform.answerTimedLook(1, bottomRightCorner);
    EXPECT_EQ(lines().filter(QStringLiteral("entered zone")).size(), 1);
    // There the timer looks, finds the pointer far away again, and leaves the next look to the desktop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_platform.timedLooks.size() == 2; }, 2000));
    EXPECT_EQ(m_platform.pointerReads, 2);
    EXPECT_EQ(lines().filter(QStringLiteral("exited zone")).size(), 1);

    service->stopMonitoring();
    m_platform.pointer = QPointF(1300, 800);
    service->startMonitoring();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_platform.pointerReads >= 5; }, 10000));
    EXPECT_EQ(m_platform.timedLooks.size(), 2);
}

// Stopping, or a wake for new screens, cancels the timed look: its late answer changes nothing.
TEST_F(HotCornerServiceTest, AnAnswerToACancelledTimedLookIsIgnored)
{
    m_platform.offersTimedLooks = true;
    m_platform.pointer = QPointF(0, 0);
    auto service = makeService();
    service->startMonitoring();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_platform.timedLooks.size() == 1; }, 2000));

    // The wake looks at once and asks for a look of its own.
    m_platform.changeScreens({mainScreen});
    EXPECT_EQ(m_platform.timedLooks.size(), 2);
    m_platform.answerTimedLook(1, bottomRightCorner);

    service->stopMonitoring();
    EXPECT_FALSE(service->isPolling());
    m_platform.answerTimedLook(2, bottomRightCorner);
    EXPECT_TRUE(lines().filter(QStringLiteral("entered zone")).isEmpty());
    EXPECT_FALSE(service->isPolling());
    EXPECT_EQ(m_platform.timedLooks.size(), 2);

    service->startMonitoring();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_platform.timedLooks.size() == 3; }, 2000));
    m_platform.answerTimedLook(3, bottomRightCorner);
    EXPECT_EQ(lines().filter(QStringLiteral("entered zone")).size(), 1);
}

// Far from every square the desktop looks again by itself as long as the pointer stays out of a
// tick's reach of a square: after a wait while it moves, once it moves while it stands still. One
// within reach comes back to the service.
TEST(HotCornerServiceIntervalTest, TheDesktopLooksAgainOnlyWhileThePointerIsFarFromTheSquares)
{
    using NextLook = HotCornerService::NextLook;
    const HotCornerSettings settings;
    const QList<ScreenGeometry> screens{mainScreen};
    const struct {
        const char *name;
        QList<ScreenGeometry> screens;
        QPointF previous;
        QPointF seen;
        std::optional<NextLook> wait;
    } cases[] = {
        {"moving far away", screens, QPointF(0, 0), QPointF(10, 0), NextLook::after(HotCornerService::intervalForDistance(std::hypot(1412.0, 882.0)))},
        {"moving, still far", screens, QPointF(0, 0), QPointF(700, 400), NextLook::after(HotCornerService::intervalForDistance(std::hypot(722.0, 482.0)))},
        {"standing still far away", screens, QPointF(10, 0), QPointF(10, 0), NextLook::onceThePointerMoves()},
        {"within a tick's reach", screens, QPointF(0, 0), QPointF(1100, 700), std::nullopt},
        {"standing still within a tick's reach", screens, QPointF(1100, 700), QPointF(1100, 700), std::nullopt},
        {"in the square", screens, QPointF(0, 0), bottomRightCorner, std::nullopt},
        {"no screens", {}, QPointF(0, 0), QPointF(10, 0), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HotCornerService::waitBeforeLookingAgain(settings, c.screens, c.previous, c.seen), c.wait);
    }
}

// While the desktop's looks find the pointer moving far away, the service neither reads the pointer
// nor asks again; the look that finds it near the square is answered, and the timer takes over.
TEST_F(HotCornerServiceTest, FarLooksTheDesktopRepeatsNeverReachTheServiceUntilThePointerComesNear)
{
    m_platform.offersTimedLooks = true;
    m_platform.pointer = QPointF(0, 0);
    auto service = makeService();
    service->startMonitoring();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_platform.timedLooks.size() == 1; }, 2000));
    const QStringList linesBefore = lines();

    EXPECT_EQ(m_platform.findPointerInTimedLook(1, QPointF(100, 50)),
              HotCornerService::NextLook::after(HotCornerService::intervalForDistance(std::hypot(1322.0, 832.0))));
    EXPECT_TRUE(m_platform.findPointerInTimedLook(1, QPointF(300, 100)).has_value());
    // Standing still far away: the desktop waits for its next motion, and looks on from there.
    EXPECT_EQ(m_platform.findPointerInTimedLook(1, QPointF(300, 100)), HotCornerService::NextLook::onceThePointerMoves());
    EXPECT_TRUE(m_platform.findPointerInTimedLook(1, QPointF(301, 100)).has_value());
    EXPECT_EQ(m_platform.pointerReads, 1);
    EXPECT_EQ(m_platform.timedLooks.size(), 1);
    EXPECT_EQ(lines(), linesBefore);
    EXPECT_TRUE(service->isPolling());

    // Near the square: the service looks at the answer, then every tick.
    m_platform.pointer = QPointF(1400, 880);
    EXPECT_FALSE(m_platform.findPointerInTimedLook(1, QPointF(1400, 880)).has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_platform.pointerReads >= 3; }, 10000));
    EXPECT_EQ(m_platform.timedLooks.size(), 1);
    EXPECT_TRUE(m_platform.cancelledLooks.isEmpty());

    // Far again (the poll may have gone to sleep by then): a new ask; stopping cancels it, so the
    // desktop stops looking.
    m_platform.pointer = QPointF(0, 0);
    m_watch.move();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_platform.timedLooks.size() == 2; }, 2000));
    service->stopMonitoring();
    EXPECT_EQ(m_platform.cancelledLooks, QList<quint64>{2});
}

// Where the desktop tells pushes against the screens' edges, the corner's are watched while
// monitoring, and a push looks at once.
TEST_F(HotCornerServiceTest, WatchesTheCornersEdgesWhileMonitoringAndAPushLooksAtOnce)
{
    m_watch.edgesAvailable = true;
    m_platform.offersTimedLooks = true;
    m_platform.pointer = QPointF(0, 0);
    auto service = makeService();
    service->startMonitoring();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_platform.timedLooks.size() == 1; }, 10000));
    EXPECT_EQ(m_watch.edges, HotCornerTracker::cornerEdges(service->settings(), {mainScreen}));

    // Thrown into the corner: the push looks at once, and the timed look is not waited for.
    m_platform.pointer = bottomRightCorner;
    m_watch.push();
    EXPECT_EQ(lines().filter(QStringLiteral("entered zone")).size(), 1);
    EXPECT_EQ(m_platform.cancelledLooks, QList<quint64>{1});

    HotCornerSettings topLeft = service->settings();
    topLeft.corner = HotCorner::topLeft;
    service->updateSettings(topLeft);
    EXPECT_EQ(m_watch.edges, HotCornerTracker::cornerEdges(topLeft, {mainScreen}));
    const ScreenGeometry leftOfMain{QStringLiteral("left"), QRectF(-1280, 0, 1280, 1024), QRectF(-1280, 0, 1280, 1024)};
    m_platform.changeScreens({mainScreen, leftOfMain});
    EXPECT_EQ(m_watch.edges, HotCornerTracker::cornerEdges(topLeft, {mainScreen, leftOfMain}));

    service->stopMonitoring();
    EXPECT_TRUE(m_watch.edges.isEmpty());
}

// Where the desktop's looks also come once the pointer rests, far looks are asked to, and wait for a
// drifting pointer only; elsewhere they keep the pace for any pointer.
TEST_F(HotCornerServiceTest, WhereRestsAreSeenFarLooksComeOnceThePointerRestsAndWaitLonger)
{
    for (const bool seesRest : {true, false}) {
        SCOPED_TRACE(seesRest);
        FakePointerAndScreens platform;
        platform.attached = {mainScreen};
        platform.offersTimedLooks = true;
        platform.seesRest = seesRest;
        platform.pointer = QPointF(0, 0);
        HotCornerService service(m_defaults, platform, m_watch, m_clock);
        service.startMonitoring();
        ASSERT_TRUE(QTest::qWaitFor([&] { return platform.timedLooks.size() == 1; }, 10000));
        EXPECT_EQ(platform.timedLooksUntilRested.first(), seesRest);
        EXPECT_EQ(platform.timedLooks.first(), seesRest ? HotCornerService::driftingPointerPace.longestWait
                                                        : HotCornerService::intervalForDistance(std::hypot(1422.0, 882.0)));
        EXPECT_EQ(platform.lookAgainRules.first()(QPointF(1000, 600)),
                  HotCornerService::NextLook::after(seesRest ? std::chrono::milliseconds(1015)
                                                             : HotCornerService::intervalForDistance(std::hypot(422.0, 282.0))));
    }
}

// A timed look that finds the pointer where the last look saw it puts the poll to sleep at once,
// without further waits of up to seconds.
TEST_F(HotCornerServiceTest, ATimedLookFindingThePointerStillPutsThePollToSleep)
{
    m_platform.offersTimedLooks = true;
    m_platform.pointer = QPointF(0, 0);
    auto service = makeService();
    service->startMonitoring();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_platform.timedLooks.size() == 1; }, 10000));
    m_platform.answerTimedLook(1, QPointF(0, 0));
    EXPECT_FALSE(service->isPolling());
    EXPECT_TRUE(m_watch.isWatching());
    EXPECT_EQ(m_platform.timedLooks.size(), 1);
}

TEST_F(HotCornerServiceTest, KeepsPollingWhereMotionCannotBeReported)
{
    m_watch.available = false;
    auto service = makeService();
    service->startMonitoring();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_platform.pointerReads >= 3 * HotCornerService::stillTicksBeforeSleep; }, 5000));
    EXPECT_TRUE(service->isPolling());
}

TEST_F(HotCornerServiceTest, WhereThePointerCannotBeSeenNothingRunsAndNothingFires)
{
    // As in a Wayland session: the pointer X11 reports stands still wherever it really is.
    m_platform.seenEverywhere = false;
    m_platform.pointer = bottomRightCorner;
    auto service = makeService();
    EXPECT_FALSE(service->isAvailable());
    service->startMonitoring();
    EXPECT_FALSE(service->isMonitoring());
    EXPECT_FALSE(service->isPolling());
    EXPECT_TRUE(waitForLine(QStringLiteral("monitoring not started; the desktop does not show the pointer")));

    // Turning it on, a new screen or motion starts nothing either.
    HotCornerSettings settings = service->settings();
    settings.enabled = true;
    settings.cooldownMs = 0;
    service->updateSettings(settings);
    m_platform.changeScreens({mainScreen});
    m_watch.move();
    m_clock.advance(5000);
    QCoreApplication::processEvents();
    EXPECT_FALSE(service->isPolling());
    EXPECT_EQ(m_platform.pointerReads, 0);
    EXPECT_TRUE(m_activations.isEmpty());
    EXPECT_FALSE(m_watch.isWatching());
}

TEST_F(HotCornerServiceTest, NewScreensWakeThePoll)
{
    auto service = makeService();
    service->startMonitoring();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_watch.isWatching(); }, 2000));
    // A smaller screen puts the unmoved pointer into its corner.
    const ScreenGeometry small{QStringLiteral("small"), QRectF(0, 0, 710, 410), QRectF(0, 0, 710, 410)};
    m_platform.changeScreens({small});
    EXPECT_TRUE(service->isPolling());
    EXPECT_FALSE(m_watch.isWatching());
    ASSERT_TRUE(waitForLine(QStringLiteral("entered zone corner=bottomRight cursor={700, 400} screenFrame={{0, 0}, {710, 410}}")));
}

TEST_F(HotCornerServiceTest, CooldownAfterTheCardHidesIsLoggedAndKeepsTheCornerQuiet)
{
    auto service = makeService();
    bool overlayVisible = false;
    service->isOverlayVisible = [&] { return overlayVisible; };
    service->startMonitoring();
    service->beginCooldown();
    EXPECT_EQ(lines().last(), QStringLiteral("[TallowMarkHotCorner] cooldown started ms=600"));
    m_platform.pointer = bottomRightCorner;
    m_watch.move();
    ASSERT_TRUE(waitForLine(QStringLiteral("cooldown active until=2025-03-01 09:15:00 +0000")));
    m_clock.advance(600);
    ASSERT_TRUE(waitForLine(QStringLiteral("entered zone")));
    m_clock.advance(300);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_activations.size() == 1; }, 2000));
    EXPECT_TRUE(lines().last().endsWith(QStringLiteral("overlayVisible=false")));
}
