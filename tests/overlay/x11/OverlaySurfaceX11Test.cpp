// The card's window on a real desktop as the compositor comes and goes, and what its first frame
// shows. The shape is read as another X client reads it, through the X Shape extension; a
// compositor is whoever owns the screen's compositing selection (as xcompmgr does when it starts).
#include "overlay/FloatingPanel.h"
#include "overlay/x11/DesktopCardFixture.h"
#include "platform/linux/X11DesktopCompositor.h"
#include "support/X11TestClient.h"
#include "views/ViewEnvironment.h"
#include "views/WindowSurface.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QTest>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace tallowmark;

namespace {

struct FreeDeleter {
    void operator()(void *pointer) const { std::free(pointer); }
};

// The window's bounding shape: none when the window is not shaped.
std::optional<QRegion> boundingShape(WId window)
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    std::optional<QRegion> shape;
    const auto target = static_cast<xcb_window_t>(window);
    std::unique_ptr<xcb_shape_query_extents_reply_t, FreeDeleter> extents(
        xcb_shape_query_extents_reply(connection, xcb_shape_query_extents(connection, target), nullptr));
    if (extents && extents->bounding_shaped) {
        std::unique_ptr<xcb_shape_get_rectangles_reply_t, FreeDeleter> rectangles(xcb_shape_get_rectangles_reply(
            connection, xcb_shape_get_rectangles(connection, target, XCB_SHAPE_SK_BOUNDING), nullptr));
        QRegion region;
        if (rectangles) {
            const xcb_rectangle_t *rect = xcb_shape_get_rectangles_rectangles(rectangles.get());
            for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(rectangles.get()); ++i)
                region += QRect(rect[i].x, rect[i].y, rect[i].width, rect[i].height);
        }
        shape = region;
    }
    xcb_disconnect(connection);
    return shape;
}

// Shaped to a rounded body of the size: the corners are cut, the middle and the edges' middles kept.
bool shapedToRoundedBody(WId window, QSize size)
{
    const std::optional<QRegion> shape = boundingShape(window);
    if (!shape)
        return false;
    const QRect all(QPoint(0, 0), size);
    return shape->boundingRect() == all && !shape->contains(QPoint(0, 0))
        && !shape->contains(QPoint(size.width() - 1, size.height() - 1)) && shape->contains(all.center())
        && shape->contains(QPoint(0, size.height() / 2)) && shape->contains(QPoint(size.width() / 2, 0));
}

// Remembers what the quick card held when it was first painted.
class FirstPaint final : public QObject {
public:
    explicit FirstPaint(QuickCardView &card)
        : m_card(card)
    {
        card.installEventFilter(this);
    }

    bool seen = false;
    QString contextKey;
    qsizetype rows = -1;
    QSize size;
    double panelOpacity = -1;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !seen) {
            seen = true;
            contextKey = m_card.props().context.contextKey;
            rows = m_card.rows().size();
            size = m_card.size();
            panelOpacity = m_card.window()->windowOpacity();
        }
        return false;
    }

private:
    QuickCardView &m_card;
};

class OverlaySurfaceX11Test : public DesktopCardTest {
protected:
    ~OverlaySurfaceX11Test() override
    {
        ViewEnvironment::setTranslucentWindows(false);
        ViewEnvironment::setBlurBehindWindows(false);
    }

    bool open(const QString &key, const QString &title)
    {
        const ResolvedContext context = TemporaryStore::resolved(key, title);
        return controller->openOverlay(context, context, OverlayTriggerSource::globalShortcut, HotCorner::bottomRight);
    }
};

} // namespace

// The virtual desktop starts without a compositor: the card is shaped to its rounded body. A
// compositor starting makes it translucent and unshaped; stopping shapes it again, the expanded card
// as well as the quick card.
TEST_F(OverlaySurfaceX11Test, TheCardFollowsTheCompositorBothWays)
{
    X11DesktopCompositor compositor;
    WindowSurface::followCompositor(compositor);
    ASSERT_FALSE(ViewEnvironment::translucentWindows());
    ASSERT_TRUE(open(QStringLiteral("app:org.example.editor"), QStringLiteral("Editor")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel()->isVisible(); }, 10000));
    const WId window = panel()->winId();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shapedToRoundedBody(window, controller->quickCardSize()); }, 10000));

    {
        X11TestClient compositingManager;
        ASSERT_TRUE(compositingManager.isValid());
        ASSERT_TRUE(compositingManager.claimCompositorSelection());
        EXPECT_TRUE(QTest::qWaitFor([&] { return ViewEnvironment::translucentWindows(); }, 10000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !boundingShape(window); }, 10000)) << "unshaped over a compositor";
        EXPECT_TRUE(panel()->testAttribute(Qt::WA_TranslucentBackground));

        controller->toggleExpandedMode();
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel()->size() == QSize(720, 560); }, 10000));
        QCoreApplication::processEvents();
        EXPECT_FALSE(boundingShape(window));
    }

    // The server lets the selection go with the owner's connection.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ViewEnvironment::translucentWindows(); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shapedToRoundedBody(window, QSize(720, 560)); }, 10000))
        << "the expanded card is shaped once the compositor has gone";

    controller->toggleExpandedMode();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shapedToRoundedBody(window, controller->quickCardSize()); }, 10000))
        << "and so is the quick card it goes back to";
}

// What changed while the card was hidden is on the first frame of the next opening: no frame of the
// previous opening's card shows.
TEST_F(OverlaySurfaceX11Test, TheFirstFrameOfAnOpeningShowsItsOwnCard)
{
    ASSERT_TRUE(open(QStringLiteral("app:org.example.editor"), QStringLiteral("Editor")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel()->isVisible(); }, 10000));
    // The card writes its context's row once it holds the keyboard; a save asks for it at once.
    ASSERT_TRUE(controller->ensureDatabaseContextReady());
    const QString editorId = controller->databaseContext()->id;
    for (const char *text : {"one", "two", "three"})
        store.notes->createNote(editorId, QString::fromLatin1(text), NoteType::note);
    controller->loadItemsForCurrentDatabaseContext(true);
    QuickCardView &card = root().quickCard();
    ASSERT_TRUE(QTest::qWaitFor([&] { return card.rows().size() == 3; }, 10000));
    controller->hideOverlay();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel()->isVisible(); }, 10000));

    // However slow the machine, the panel waits for its first frame rather than for its clock.
    dynamic_cast<FloatingPanel &>(*panel()).setFirstFrameWait(std::chrono::seconds(30));
    // A compositor draws the window as soon as it is mapped: the panel is clear until its first frame.
    ViewEnvironment::setTranslucentWindows(true);
    FirstPaint first(card);
    ASSERT_TRUE(open(QStringLiteral("app:org.example.browser"), QStringLiteral("Browser")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.seen; }, 10000));
    EXPECT_EQ(first.contextKey, QStringLiteral("app:org.example.browser"));
    EXPECT_EQ(first.rows, 0);
    EXPECT_EQ(first.size, QSize(416, 292));
    EXPECT_EQ(first.panelOpacity, 0.0) << "the compositor draws nothing of the panel before its first frame";
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel()->windowOpacity() == 1.0; }, 10000));
}
