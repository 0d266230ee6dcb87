#include "core/UtcDateTime.h"
#include "overlay/HotCornerTracker.h"
#include "support/QtPrinters.h"

#include "overlay/HotCornerTestScreens.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tallowmark;
using std::chrono::milliseconds;

namespace {

using namespace tallowmark::test;

// Drives the tracker as the poll would: a tick script on a clock the test moves.
class HotCornerTrackerTest : public testing::Test {
protected:
    HotCornerTracker::Instant at(qint64 ms) const
    {
        return {std::chrono::steady_clock::time_point(milliseconds(1'000'000 + ms)), m_wallStart.addMSecs(ms + m_wallShift)};
    }

    HotCornerTracker::TickResult tick(qint64 ms, QPointF pointer)
    {
        HotCornerTracker::TickResult result = m_tracker.tick(m_settings, at(ms), pointer, m_screens, m_hooks);
        m_lines.append(result.lines);
        if (result.activation) {
            m_fires.append(ms);
            m_activations.append(*result.activation);
        }
        return result;
    }

    // One tick every 75 ms from start to end, pointer where the step says.
    void run(qint64 fromMs, qint64 toMs, QPointF pointer)
    {
        for (qint64 ms = fromMs; ms <= toMs; ms += 75)
            tick(ms, pointer);
    }

    HotCornerSettings m_settings;
    QList<ScreenGeometry> m_screens{mainScreen};
    HotCornerTracker::Hooks m_hooks;
    HotCornerTracker m_tracker;
    QDateTime m_wallStart = utcDateTime(QDate(2025, 1, 31), QTime(9, 15, 2));
    qint64 m_wallShift = 0;
    QStringList m_lines;
    QList<qint64> m_fires;
    QList<HotCornerActivation> m_activations;
};

} // namespace

TEST_F(HotCornerTrackerTest, RestingInTheSquareFiresOnceAfterTheDwell)
{
    run(0, 1500, bottomRightCorner);
    // Entered at 0; 75, 150 and 225 ms are short of 250; 300 ms fires; staying fires no more.
    EXPECT_EQ(m_fires, QList<qint64>{300});
    ASSERT_EQ(m_activations.size(), 1);
    EXPECT_EQ(m_activations.first(), (HotCornerActivation{HotCorner::bottomRight, mainScreen, bottomRightCorner}));
    EXPECT_EQ(m_lines, (QStringList{
                           QStringLiteral("entered zone corner=bottomRight cursor={1439, 899} screenFrame={{0, 0}, {1440, 900}}"),
                           QStringLiteral("activation fired corner=bottomRight cursor={1439, 899} "
                                          "screenFrame={{0, 0}, {1440, 900}} overlayVisible=false"),
                           // Staying meets the quiet time after the fire; it is logged once.
                           QStringLiteral("trigger suppression active until=2025-01-31 09:15:02 +0000"),
                       }));

    tick(1575, QPointF(1421.5, 899));
    EXPECT_EQ(m_lines.last(), QStringLiteral("exited zone corner=bottomRight cursor={1421.5, 899}"));
    EXPECT_FALSE(m_tracker.isInsideZone());
}

TEST_F(HotCornerTrackerTest, ReEntryWaitsForTheSuppressionAndAFreshDwell)
{
    run(0, 300, bottomRightCorner); // fires at 300; quiet until 750
    tick(375, middle);
    run(450, 675, bottomRightCorner); // inside, but suppressed: no entry, no fire
    EXPECT_EQ(m_lines.filter(QStringLiteral("trigger suppression active until=2025-01-31 09:15:02 +0000")).size(), 1);
    EXPECT_FALSE(m_tracker.isInsideZone());
    run(750, 1200, bottomRightCorner); // entered at 750, fires a full dwell later
    EXPECT_EQ(m_fires, (QList<qint64>{300, 1050}));
}

TEST_F(HotCornerTrackerTest, ZeroDelayFiresOnTheSecondTickNeverOnTheEnteringOne)
{
    m_settings.hoverDelayMs = 0;
    tick(0, bottomRightCorner);
    EXPECT_TRUE(m_fires.isEmpty());
    tick(75, bottomRightCorner);
    EXPECT_EQ(m_fires, QList<qint64>{75});
}

TEST_F(HotCornerTrackerTest, TheSquareKeepsItsLowEdgesAndLosesItsFarOnes)
{
    struct Case {
        const char *name;
        HotCorner corner;
        QPointF pointer;
        bool inside;
    };
    const Case cases[] = {
        {"top row, top right", HotCorner::topRight, QPointF(1439, 0), true},
        {"top-left pixel", HotCorner::topLeft, QPointF(0, 0), true},
        {"bottom-left pixel", HotCorner::bottomLeft, QPointF(0, 899.9), true},
        {"square's inner edge belongs", HotCorner::bottomRight, QPointF(1422, 882), true},
        {"far right edge of the screen", HotCorner::topRight, QPointF(1440, 5), false},
        {"far bottom edge of the screen", HotCorner::bottomRight, QPointF(1430, 900), false},
        {"just past the square", HotCorner::topLeft, QPointF(18, 5), false},
        {"other corner", HotCorner::topLeft, bottomRightCorner, false},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        HotCornerTracker tracker;
        HotCornerSettings settings;
        settings.corner = testCase.corner;
        tracker.tick(settings, at(0), testCase.pointer, m_screens, m_hooks);
        EXPECT_EQ(tracker.isInsideZone(), testCase.inside);
    }
    EXPECT_EQ(HotCornerTracker::zone(HotCorner::topRight, QRectF(100, 50, 800, 600), 24.5),
              QRectF(875.5, 50, 24.5, 24.5));
}

TEST_F(HotCornerTrackerTest, AWhileTheCardShowsTheCornerStaysQuietThenCoolsDown)
{
    bool overlayVisible = true;
    m_hooks.isOverlayVisible = [&] { return overlayVisible; };
    run(0, 600, bottomRightCorner);
    EXPECT_TRUE(m_fires.isEmpty());
    EXPECT_TRUE(m_lines.isEmpty());

    overlayVisible = false;
    EXPECT_EQ(m_tracker.beginCooldown(m_settings, at(650)), QStringList{QStringLiteral("cooldown started ms=600")});
    run(675, 1200, bottomRightCorner); // quiet until 1250
    EXPECT_EQ(m_lines, QStringList{QStringLiteral("cooldown active until=2025-01-31 09:15:03 +0000")});
    run(1275, 1650, bottomRightCorner); // entered at 1275, fires at 1575
    EXPECT_EQ(m_fires, QList<qint64>{1575});

    for (const qint64 cooldown : {0, -600}) {
        m_settings.cooldownMs = cooldown;
        EXPECT_TRUE(m_tracker.beginCooldown(m_settings, at(2000)).isEmpty());
    }
}

TEST_F(HotCornerTrackerTest, GatesClearTheDwellAndLogOncePerStretch)
{
    bool ignore = false;
    bool ownWindow = false;
    m_hooks.shouldIgnoreTriggers = [&] { return ignore; };
    m_hooks.isPointOverTallowMarkOwnedWindow = [&](const QPointF &) { return ownWindow; };

    run(0, 150, bottomRightCorner); // dwelling since 0
    ownWindow = true;
    tick(225, bottomRightCorner);
    ownWindow = false;
    run(300, 600, bottomRightCorner); // dwell restarted at 300 without a line
    EXPECT_EQ(m_fires, QList<qint64>{600});

    m_lines.clear();
    ignore = true;
    run(675, 900, middle);
    run(975, 1050, bottomRightCorner);
    EXPECT_EQ(m_lines, (QStringList{QStringLiteral("exited zone corner=bottomRight cursor={700, 400}"),
                                    QStringLiteral("trigger ignored because TallowMark is frontmost")}));
    ignore = false;
    tick(1125, middle);
    ignore = true;
    tick(1200, middle);
    EXPECT_EQ(m_lines.filter(QStringLiteral("trigger ignored")).size(), 2);
}

TEST_F(HotCornerTrackerTest, HooksAreAskedLazilyInTheirOrder)
{
    QStringList asked;
    bool ignore = true;
    bool visible = true;
    m_hooks.shouldIgnoreTriggers = [&] { asked.append(QStringLiteral("ignore")); return ignore; };
    m_hooks.isOverlayVisible = [&] { asked.append(QStringLiteral("visible")); return visible; };
    m_hooks.isPointOverTallowMarkOwnedWindow = [&](const QPointF &point) {
        asked.append(QStringLiteral("own ") + HotCornerTracker::pointText(point));
        return false;
    };
    tick(0, bottomRightCorner);
    EXPECT_EQ(asked, QStringList{QStringLiteral("ignore")});
    asked.clear();
    ignore = false;
    tick(75, bottomRightCorner);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("ignore"), QStringLiteral("visible")}));
    asked.clear();
    visible = false;
    tick(150, bottomRightCorner);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("ignore"), QStringLiteral("visible"), QStringLiteral("own {1439, 899}")}));
}

TEST_F(HotCornerTrackerTest, WallClockStepsNeitherStallNorSkipTheDwellOrTheCooldown)
{
    tick(0, bottomRightCorner);
    m_wallShift = -3'600'000; // the wall clock steps back an hour
    run(75, 300, bottomRightCorner);
    EXPECT_EQ(m_fires, QList<qint64>{300});

    tick(375, middle);
    m_wallShift = 86'400'000; // and a day forwards
    EXPECT_FALSE(m_tracker.beginCooldown(m_settings, at(400)).isEmpty());
    run(450, 975, bottomRightCorner);
    EXPECT_EQ(m_fires, QList<qint64>{300});
    run(1050, 1350, bottomRightCorner);
    EXPECT_EQ(m_fires, (QList<qint64>{300, 1350}));
}

TEST_F(HotCornerTrackerTest, AHugeStoredCooldownMeansForEverNotAnOverflow)
{
    m_settings.cooldownMs = std::numeric_limits<qint64>::max();
    m_tracker.beginCooldown(m_settings, at(0));
    run(75, 3000, bottomRightCorner);
    EXPECT_TRUE(m_fires.isEmpty());
    EXPECT_EQ(m_lines, QStringList{QStringLiteral("cooldown active until=9999-12-31 23:59:59 +0000")});
}

TEST_F(HotCornerTrackerTest, NoScreenCountsAsOutside)
{
    tick(0, bottomRightCorner);
    m_screens.clear();
    tick(75, bottomRightCorner);
    EXPECT_FALSE(m_tracker.isInsideZone());
    EXPECT_EQ(m_lines.last(), QStringLiteral("exited zone corner=bottomRight cursor={1439, 899}"));
}

TEST(HotCornerTrackerTextTest, LogTextsFollowThePlatformForms)
{
    EXPECT_EQ(HotCornerTracker::sizeText(18), QStringLiteral("18.0"));
    EXPECT_EQ(HotCornerTracker::sizeText(24.5), QStringLiteral("24.5"));
    EXPECT_EQ(HotCornerTracker::rectText(QRectF(-1920, 0, 1920, 1080.5)), QStringLiteral("{{-1920, 0}, {1920, 1080.5}}"));
    EXPECT_EQ(HotCornerTracker::dateText(QDateTime(QDate(2025, 1, 31), QTime(10, 15, 2), QTimeZone(3600))),
              QStringLiteral("2025-01-31 09:15:02 +0000"));
}

TEST(HotCornerTrackerDistanceTest, TheNearestSquareOfAnyScreenCounts)
{
    const HotCornerSettings settings; // bottom right, 18 px
    const ScreenGeometry side{QStringLiteral("side"), QRectF(1440, 0, 1280, 1024), QRectF(1440, 0, 1280, 1024)};
    const struct {
        const char *name;
        QList<ScreenGeometry> screens;
        QPointF pointer;
        std::optional<double> distance;
    } cases[] = {
        {"inside", {mainScreen}, bottomRightCorner, 0.0},
        {"level with the square", {mainScreen}, QPointF(1122, 890), 300.0},
        {"the far corner", {mainScreen}, QPointF(0, 0), std::hypot(1422.0, 882.0)},
        {"nearer the other screen's square", {mainScreen, side}, QPointF(2000, 1000), std::hypot(560.0, 100.0)},
        {"no screen", {}, middle, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> distance = HotCornerTracker::distanceToNearestZone(settings, c.pointer, c.screens);
        ASSERT_EQ(distance.has_value(), c.distance.has_value());
        if (distance) {
            EXPECT_NEAR(*distance, *c.distance, 1e-9);
        }
    }
}

// Each screen's configured corner is watched on both its edges, from the corner for the square's side
// and a thrown pointer's last step, save where another screen lies beyond: nothing holds the pointer
// there.
TEST(HotCornerTrackerEdgeTest, TheCornersOuterEdgesAreWatchedWhereNoScreenLiesBeyond)
{
    const ScreenGeometry shorterSide{QStringLiteral("side"), QRectF(1440, 0, 1280, 800), QRectF(1440, 0, 1280, 800)};
    const ScreenGeometry nearlyAsTall{QStringLiteral("side"), QRectF(1440, 0, 1280, 860), QRectF(1440, 0, 1280, 860)};
    const auto settingsFor = [](HotCorner corner, double size) {
        HotCornerSettings settings;
        settings.corner = corner;
        settings.activationZoneSize = size;
        return settings;
    };
    const struct {
        const char *name;
        HotCornerSettings settings;
        QList<ScreenGeometry> screens;
        QList<ScreenEdgeStretch> edges;
    } cases[] = {
        {"bottom right, 18 px",
         settingsFor(HotCorner::bottomRight, 18),
         {mainScreen},
         {{Qt::RightEdge, QLine(1440, 818, 1440, 900)}, {Qt::BottomEdge, QLine(1358, 900, 1440, 900)}}},
        {"top left, 36 px",
         settingsFor(HotCorner::topLeft, 36),
         {mainScreen},
         {{Qt::LeftEdge, QLine(0, 0, 0, 100)}, {Qt::TopEdge, QLine(0, 0, 100, 0)}}},
        {"a square past the screen's size",
         settingsFor(HotCorner::bottomLeft, 5000),
         {mainScreen},
         {{Qt::LeftEdge, QLine(0, 0, 0, 900)}, {Qt::BottomEdge, QLine(0, 900, 1440, 900)}}},
        {"bottom right of two screens, the shorter one ending above the other's corner",
         settingsFor(HotCorner::bottomRight, 18),
         {mainScreen, shorterSide},
         {{Qt::RightEdge, QLine(1440, 818, 1440, 900)},
          {Qt::BottomEdge, QLine(1358, 900, 1440, 900)},
          {Qt::RightEdge, QLine(2720, 718, 2720, 800)},
          {Qt::BottomEdge, QLine(2638, 800, 2720, 800)}}},
        {"bottom right, the other screen beside part of the edge",
         settingsFor(HotCorner::bottomRight, 18),
         {mainScreen, nearlyAsTall},
         {{Qt::RightEdge, QLine(1440, 860, 1440, 900)},
          {Qt::BottomEdge, QLine(1358, 900, 1440, 900)},
          {Qt::RightEdge, QLine(2720, 778, 2720, 860)},
          {Qt::BottomEdge, QLine(2638, 860, 2720, 860)}}},
        {"top right, the other screen beside the whole edge",
         settingsFor(HotCorner::topRight, 18),
         {mainScreen, shorterSide},
         {{Qt::TopEdge, QLine(1358, 0, 1440, 0)},
          {Qt::RightEdge, QLine(2720, 0, 2720, 82)},
          {Qt::TopEdge, QLine(2638, 0, 2720, 0)}}},
        {"no screens", settingsFor(HotCorner::topLeft, 18), {}, {}},
        {"a size that is no number", settingsFor(HotCorner::topLeft, qQNaN()), {mainScreen}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HotCornerTracker::cornerEdges(c.settings, c.screens), c.edges);
    }
}
