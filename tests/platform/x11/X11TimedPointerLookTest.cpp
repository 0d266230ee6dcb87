#include "platform/linux/QtPointerAndScreens.h"
#include "support/XdoTool.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>

using namespace tallowmark;
using namespace std::chrono_literals;

namespace {

// Another client that puts the pointer somewhere and returns once the server has done it.
class PointerMover {
public:
    PointerMover()
        : m_connection(xcb_connect(nullptr, nullptr), &xcb_disconnect)
    {
    }

    bool isValid() const { return !xcb_connection_has_error(m_connection.get()); }

    void moveTo(QPoint place)
    {
        xcb_connection_t *connection = m_connection.get();
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_warp_pointer(connection, XCB_NONE, root, 0, 0, 0, 0, int16_t(place.x()), int16_t(place.y()));
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }

private:
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> m_connection;
};

} // namespace

TEST(X11TimedPointerLookTest, AnswersWhereThePointerIsOnceTheWaitHasPassed)
{
    PointerMover mover;
    ASSERT_TRUE(mover.isValid());
    mover.moveTo({100, 100});
    QtPointerAndScreens platform;
    QSignalSpy located(&platform, &PointerAndScreens::pointerLocated);

    const std::chrono::milliseconds wait = 1500ms;
    QElapsedTimer elapsed;
    elapsed.start();
    const std::optional<quint64> ask = platform.locatePointerAfter(wait);
    ASSERT_TRUE(ask.has_value());
    // One look waits at a time: the server would begin a second wait only once the first has ended.
    EXPECT_FALSE(platform.locatePointerAfter(wait).has_value());
    // Moved while the look waits: the answer tells where the pointer went, not where it was asked.
    mover.moveTo({640, 480});

    ASSERT_TRUE(located.wait(int(wait.count()) + 10000));
    // The server's clock counts whole milliseconds.
    EXPECT_GE(elapsed.elapsed(), wait.count() - 5);
    ASSERT_EQ(located.size(), 1);
    EXPECT_EQ(located.first().at(0).value<quint64>(), *ask);
    EXPECT_EQ(located.first().at(1).toPointF(), QPointF(640, 480));

    // Once answered, the next look is offered again.
    const std::optional<quint64> next = platform.locatePointerAfter(1ms);
    ASSERT_TRUE(next.has_value());
    EXPECT_NE(*next, *ask);
    ASSERT_TRUE(located.wait(10000));
    EXPECT_EQ(located.last().at(0).value<quint64>(), *next);
}

// With a rule, the looks go on away from the main thread while the rule answers a wait; only the
// place it answers none for comes back.
TEST(X11TimedPointerLookTest, LooksAgainByItselfUntilTheRuleHandsThePlaceBack)
{
    PointerMover mover;
    ASSERT_TRUE(mover.isValid());
    mover.moveTo({100, 100});
    QtPointerAndScreens platform;
    QSignalSpy located(&platform, &PointerAndScreens::pointerLocated);

    const QPointF target(640, 480);
    std::atomic<int> looks = 0;
    const std::optional<quint64> ask =
        platform.locatePointerAfter(1ms, [&looks, target](const QPointF &place) -> std::optional<PointerAndScreens::NextLook> {
            ++looks;
            if (place == target)
                return std::nullopt;
            return PointerAndScreens::NextLook::after(5ms);
        });
    ASSERT_TRUE(ask.has_value());
    // Several looks found the pointer where it was, and none of them came back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return looks >= 3; }, 10000));
    EXPECT_TRUE(located.isEmpty());

    mover.moveTo(target.toPoint());
    ASSERT_TRUE(located.wait(10000));
    ASSERT_EQ(located.size(), 1);
    EXPECT_EQ(located.first().at(0).value<quint64>(), *ask);
    EXPECT_EQ(located.first().at(1).toPointF(), target);
}

// A cancelled ask stops looking and never answers; once its last wait has ended, the next ask is
// taken. Destroying the platform while a long wait is held in the server does not wait for it.
TEST(X11TimedPointerLookTest, ACancelledAskStopsLookingAndIsNeverAnswered)
{
    PointerMover mover;
    ASSERT_TRUE(mover.isValid());
    auto platform = std::make_unique<QtPointerAndScreens>();
    QSignalSpy located(platform.get(), &PointerAndScreens::pointerLocated);

    std::atomic<int> looks = 0;
    const std::optional<quint64> cancelled = platform->locatePointerAfter(
        1ms, [&looks](const QPointF &) -> std::optional<PointerAndScreens::NextLook> {
            ++looks;
            return PointerAndScreens::NextLook::after(5ms);
        });
    ASSERT_TRUE(cancelled.has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return looks >= 2; }, 10000));
    platform->cancelPointerLocation(*cancelled);

    std::optional<quint64> next;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (next = platform->locatePointerAfter(1ms)).has_value(); }, 10000));
    const int looksWhenCancelled = looks;
    ASSERT_TRUE(located.wait(10000));
    ASSERT_EQ(located.size(), 1);
    EXPECT_EQ(located.first().at(0).value<quint64>(), *next);
    EXPECT_EQ(looks, looksWhenCancelled);

    ASSERT_TRUE(platform->locatePointerAfter(60s).has_value());
    platform.reset();
}

// Asked to, a look also comes as soon as the pointer has rested after moving (no input for a tenth
// of a second), long before its wait; not asked to, it waits.
TEST(X11TimedPointerLookTest, AskedToALookAlsoComesOnceThePointerHasRested)
{
    QtPointerAndScreens platform;
    ASSERT_TRUE(platform.timedLooksSeeThePointerRest());
    QSignalSpy located(&platform, &PointerAndScreens::pointerLocated);

    const std::optional<quint64> untilRested = platform.locatePointerAfter(60s, {}, true);
    ASSERT_TRUE(untilRested.has_value());
    // Relative motion is input, as a hand on the mouse makes; the rest counts from it. A rest that had
    // begun before the look thread waited is not waited for, so a busy machine may need a second move.
    QElapsedTimer moving;
    moving.start();
    while (located.isEmpty() && moving.elapsed() < 10000) {
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("20"), QStringLiteral("20")}));
        located.wait(1000);
    }
    ASSERT_EQ(located.size(), 1);
    EXPECT_EQ(located.first().at(0).value<quint64>(), *untilRested);

    ASSERT_TRUE(platform.locatePointerAfter(60s).has_value());
    EXPECT_FALSE(located.wait(1000));
}

// A rule that waits for the pointer to move keeps the look on its own thread however long the pointer
// stands still; the first motion looks again. A cancel ends such a wait at once, and so does the
// platform's end.
TEST(X11TimedPointerLookTest, WaitsByItselfForAStillPointerToMoveUntilCancelled)
{
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("100"), QStringLiteral("100")}));
    auto platform = std::make_unique<QtPointerAndScreens>();
    QSignalSpy located(platform.get(), &PointerAndScreens::pointerLocated);

    using NextLook = PointerAndScreens::NextLook;
    std::atomic<int> looks = 0;
    const std::optional<quint64> ask =
        platform->locatePointerAfter(1ms, [&looks](const QPointF &) -> std::optional<NextLook> {
            return ++looks == 1 ? std::optional(NextLook::onceThePointerMoves()) : std::nullopt;
        });
    ASSERT_TRUE(ask.has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return looks == 1; }, 10000));
    // Standing still: no look, and no answer.
    EXPECT_FALSE(located.wait(1500));
    EXPECT_EQ(looks, 1);

    // Relative moves come from a pointer device; xdotool's absolute moves are warps, which no device sees.
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("20"), QStringLiteral("20")}));
    ASSERT_TRUE(located.wait(10000));
    EXPECT_EQ(looks, 2);
    EXPECT_EQ(located.first().at(0).value<quint64>(), *ask);
    EXPECT_EQ(located.first().at(1).toPointF(), QPointF(120, 120));

    // Cancelled while it waits for motion: the thread takes the next ask without any motion.
    looks = 0;
    const std::optional<quint64> waiting = platform->locatePointerAfter(1ms, [&looks](const QPointF &) {
        ++looks;
        return std::optional(NextLook::onceThePointerMoves());
    });
    ASSERT_TRUE(waiting.has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return looks == 1; }, 10000));
    platform->cancelPointerLocation(*waiting);
    std::optional<quint64> next;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (next = platform->locatePointerAfter(1ms)).has_value(); }, 10000));
    ASSERT_TRUE(located.wait(10000));
    EXPECT_EQ(located.last().at(0).value<quint64>(), *next);

    // Going while a look waits for motion does not wait for it.
    std::atomic<bool> toldToWait = false;
    ASSERT_TRUE(platform->locatePointerAfter(1ms, [&toldToWait](const QPointF &) {
        toldToWait = true;
        return std::optional(NextLook::onceThePointerMoves());
    }).has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return toldToWait.load(); }, 10000));
    platform.reset();
}
