#include "DashboardWindowWorld.h"
#include "dashboard/DashboardNoticeBand.h"
#include "dashboard/DashboardRootView.h"
#include "dashboard/DashboardSurfaces.h"
#include "dashboard/DashboardWindow.h"
#include "dashboard/DashboardWindowFrame.h"
#include "store/TallowMarkDiagnostics.h"
#include "support/RecordingSystemLog.h"
#include "support/ScopedDesktopSession.h"
#include "views/Symbols.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace tallowmark;

namespace {

class DashboardWindowControllerTest : public testing::Test {
protected:
    DashboardWindowControllerTest()
    {
        m_defaults.installAsStandard();
        TallowMarkDiagnostics::developerModeEnabledKey.write(m_defaults, true);
    }

    std::unique_ptr<DashboardWindowController> makeController() { return m_world.makeController(); }
    QStringList dashboardLines() const { return m_log.standardOutput().filter(QStringLiteral("[TallowMarkDashboard]")); }

    InMemoryUserDefaults m_defaults;
    DashboardWindowWorld m_world;
    TemporaryStore &m_store = m_world.store;
    InMemoryUserDefaults &m_settings = m_world.settings;
    RecordingSystemLog m_log;
};

} // namespace

TEST_F(DashboardWindowControllerTest, TheFirstRequestShowsAnOrdinaryWindowAndLaterOnesReuseIt)
{
    const auto controller = makeController();
    DashboardWindow &window = controller->window();
    EXPECT_FALSE(window.isVisible()) << "made hidden";

    controller->show(std::nullopt, QStringLiteral("menuBar"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("TallowMark Dashboard"));
    EXPECT_EQ(window.windowType(), Qt::Window) << "a normal window with a taskbar entry";
    EXPECT_EQ(window.minimumSize(), QSize(1000, 680));
    EXPECT_EQ(window.size(), QSize(1040, 700));
    EXPECT_TRUE(controller->controller().isShown());
    const QStringList first = dashboardLines();
    ASSERT_EQ(first.size(), 3);
    EXPECT_EQ(first[0], QStringLiteral("[TallowMarkDashboard] open requested source=menuBar contextId=nil"));
    EXPECT_EQ(first[1], QStringLiteral("[TallowMarkDashboard] window created"));
    EXPECT_TRUE(first[2].startsWith(QStringLiteral("[TallowMarkDashboard] window shown frame={{")));

    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(controller->controller().isShown()) << "closing only hides, and changes stop loading";

    m_log.clear();
    controller->show(QStringLiteral("C1"), QStringLiteral("settings-context"));
    EXPECT_EQ(dashboardLines().mid(0, 2),
              (QStringList{QStringLiteral("[TallowMarkDashboard] open requested source=settings-context contextId=C1"),
                           QStringLiteral("[TallowMarkDashboard] window reused")}));
    EXPECT_EQ(m_world.settingsRequests, 0);
}

// A while after closing, the window lets go of what it loaded and of its window system window; the
// next request loads and draws the same page again.
TEST_F(DashboardWindowControllerTest, AClosedWindowLetsGoOfWhatItLoadedAndShowsItAgainWhenAsked)
{
    const ContextRecord context = m_store.makeContext(QStringLiteral("app:editor"));
    m_store.notes->createNote(context.id, QStringLiteral("first"), NoteType::note);
    m_store.notes->createNote(context.id, QStringLiteral("second"), NoteType::task);
    const auto controller = makeController();
    DashboardController &state = controller->controller();
    controller->show(context.id, QStringLiteral("settings-context"));
    ASSERT_EQ(state.data().items.size(), 2u);
    const QPointer<DashboardWindow> drawn(&controller->window());
    EXPECT_EQ(m_world.windowsBuilt, 1);
    QTemporaryDir folder;
    const QString thumbnail = folder.filePath(QStringLiteral("thumbnail.png"));
    ASSERT_TRUE(QImage(64, 40, QImage::Format_RGB32).save(thumbnail));
    m_world.images.image(thumbnail);
    m_world.images.waitForLoads();
    ASSERT_GT(m_world.images.cachedBytes(), 0);

    controller->window().close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.data().items.empty(); },
                                int(DashboardWindowController::releaseDelay.count()) + 3000));
    EXPECT_TRUE(state.dashboardItems().empty());
    EXPECT_TRUE(state.data().contexts.empty());
    EXPECT_TRUE(drawn.isNull()) << "the window, with its lists' rows and its image to draw into, is let go";
    EXPECT_EQ(m_world.storeMemoryReleases, 1);
    EXPECT_EQ(m_world.images.cachedBytes(), 0) << "the thumbnails and favicons it decoded";
    EXPECT_FALSE(dashboardLines().filter(QStringLiteral("loaded items and icons released")).isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_world.windowsBuilt == 2; })) << "an empty window is built while closed";
    EXPECT_FALSE(controller->window().isVisible());

    controller->show(std::nullopt, QStringLiteral("menuBar"));
    EXPECT_TRUE(controller->window().isVisible());
    EXPECT_EQ(state.selection(), DashboardSidebarSelection::context(context.id));
    EXPECT_EQ(state.data().items.size(), 2u);
    EXPECT_EQ(state.dashboardItems().size(), 2u);
    EXPECT_EQ(controller->rootView().page(), state.currentPage());
    EXPECT_TRUE(controller->rootView().currentPageWidget()->isVisibleTo(&controller->window()))
        << "the window built again draws the page";
    EXPECT_EQ(m_world.windowsBuilt, 2) << "the application's keys join the new window too; the opening built none";
}

TEST_F(DashboardWindowControllerTest, TheClosedDashboardKeepsTheSymbolsItDrewLast)
{
    const auto draw = [](QStringView name, double side) { return Symbols::pixmap(name, side, Qt::gray, 1.0).cacheKey(); };
    const qint64 large = draw(SymbolName::photo, 200);
    const qint64 ellipsis = draw(SymbolName::ellipsis, 16);
    const qint64 pin = draw(SymbolName::pinFill, 12);
    DashboardWindowController::forgetDrawingCaches();
    EXPECT_EQ(draw(SymbolName::ellipsis, 16), ellipsis) << "the next opening draws the same symbols without reading them again";
    EXPECT_EQ(draw(SymbolName::pinFill, 12), pin);
    EXPECT_NE(draw(SymbolName::photo, 200), large) << "beyond what is kept while closed";
}

TEST_F(DashboardWindowControllerTest, TheClosedDashboardKeepsTheSmallPiecesOfItsSurfacesOnly)
{
    DashboardSurfaces::forgetKept();
    const QColor card = QColor::fromRgbF(1, 1, 1, 0.32f);
    const QPixmap drawn = DashboardSurfaces::rounded({722, 56}, 12, card, Qt::black, 1.0);
    DashboardWindowController::forgetDrawingCaches();
    const qsizetype kept = DashboardSurfaces::keptPieceBytesInUse();
    EXPECT_GT(kept, 0) << "the next opening builds its surfaces without painting their shapes again";
    EXPECT_LT(kept, drawn.width() * drawn.height() * 4 / 10) << "the whole surface is let go";
    const QPixmap again = DashboardSurfaces::rounded({722, 56}, 12, card, Qt::black, 1.0);
    EXPECT_NE(again.cacheKey(), drawn.cacheKey());
    EXPECT_EQ(again.toImage(), drawn.toImage());
    DashboardSurfaces::forgetKept();
}

TEST_F(DashboardWindowControllerTest, ARequestForAContextOpensItsPageEvenWhileTheWindowIsShown)
{
    const ContextRecord context = m_store.makeContext(QStringLiteral("app:editor"));
    m_store.notes->createNote(context.id, QStringLiteral("text"), NoteType::note);
    const auto controller = makeController();
    controller->show(std::nullopt, QStringLiteral("menuBar"));
    controller->controller().setSelection(DashboardSidebarSelection::tasks());

    controller->show(context.id, QStringLiteral("settings-context"));
    EXPECT_EQ(controller->controller().selection(), DashboardSidebarSelection::context(context.id));
    controller->show(std::nullopt, QStringLiteral("overlay"));
    EXPECT_EQ(controller->controller().selection(), DashboardSidebarSelection::context(context.id))
        << "a request without a context keeps the page";
}

// After a card met an app in front it could not read, the next showing says so above the page;
// the showings after it do not.
TEST_F(DashboardWindowControllerTest, AnUnreadableAppInFrontIsToldInOneShowing)
{
    const ScopedDesktopSession wayland(DesktopSession::Kind::wayland);
    const auto controller = makeController();
    DashboardNoticeBand &band = controller->rootView().noticeBand();
    controller->show(std::nullopt, QStringLiteral("menuBar"));
    EXPECT_FALSE(band.isVisibleTo(&controller->window()));

    m_world.metUnreadableFrontmost = true;
    controller->show(std::nullopt, QStringLiteral("overlay"));
    EXPECT_TRUE(band.isVisibleTo(&controller->window()));
    EXPECT_EQ(band.text(), QStringLiteral("The app in front could not be read on this Wayland desktop. Notes taken over "
                                          "it are filed under the file manager."));
    // The page stays what it was; the line only sits above it.
    controller->controller().setSelection(DashboardSidebarSelection::tasks());
    EXPECT_TRUE(band.isVisibleTo(&controller->window()));

    controller->window().close();
    controller->show(std::nullopt, QStringLiteral("menuBar"));
    EXPECT_FALSE(band.isVisibleTo(&controller->window()));
    EXPECT_FALSE(controller->controller().notice().has_value());
}

TEST_F(DashboardWindowControllerTest, TheFrameIsRememberedUnderItsOwnSetting)
{
    {
        const auto controller = makeController();
        controller->show(std::nullopt, QStringLiteral("menuBar"));
        controller->window().setGeometry(QRect(30, 40, 1100, 760));
        controller->window().close();
    }
    EXPECT_EQ(DashboardWindowFrame::decode(m_settings.object(QStringLiteral("TallowMarkDashboardWindow"))),
              QRect(30, 40, 1100, 760));

    // Opened there again, as far as the screen's usable area allows (the test screen may be small).
    const auto again = makeController();
    again->show(std::nullopt, QStringLiteral("menuBar"));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(again->window().geometry(), DashboardWindowFrame::initialFrame(QRect(30, 40, 1100, 760), {area}));
    // Within the area on each side, unless the window's least size is larger there.
    const QSize size = again->window().size();
    EXPECT_LE(size.width(), std::max(area.width(), DashboardWindowFrame::minimumSize.width()));
    EXPECT_LE(size.height(), std::max(area.height(), DashboardWindowFrame::minimumSize.height()));
}

TEST_F(DashboardWindowControllerTest, CtrlFAsksForTheSearchField)
{
    const auto controller = makeController();
    controller->show(std::nullopt, QStringLiteral("menuBar"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&controller->window()));
    QSignalSpy search(&controller->window(), &DashboardWindow::searchRequested);
    QTest::keyClick(&controller->window(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(search.count(), 1);
}
