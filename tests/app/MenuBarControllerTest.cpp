#include "app/MenuBarController.h"
#include "overlay/GlobalShortcutService.h"
#include "support/FakeHotKeyCenter.h"
#include "support/InMemoryUserDefaults.h"
#include "support/QtPrinters.h"
#include "support/RecordingSystemLog.h"
#include "views/MenuStyle.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

class MenuBarControllerTest : public testing::Test {
protected:
    MenuBarController::Callbacks recordingCallbacks()
    {
        const auto record = [this](const char *name) { return [this, name] { m_calls.append(QString::fromLatin1(name)); }; };
        return {record("show"), record("toggle"), record("dashboard"), record("settings"), record("quit"), {}};
    }

    QStringList titles(QMenu &menu) const
    {
        QStringList result;
        const QList<QAction *> actions = menu.actions();
        for (const QAction *action : actions)
            result.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        return result;
    }

    InMemoryUserDefaults m_defaults;
    RecordingSystemLog m_log;
    FakeHotKeyCenter m_center;
    GlobalShortcutService m_shortcuts{m_defaults, m_center};
    QStringList m_calls;
};

} // namespace

TEST_F(MenuBarControllerTest, MenuCommandsEachReachTheirCallback)
{
    MenuBarController controller(m_shortcuts, recordingCallbacks());
    EXPECT_EQ(titles(controller.statusMenu()),
              (QStringList{QStringLiteral("Show TallowMark"), QStringLiteral("Show Dashboard"), QStringLiteral("-"),
                           QStringLiteral("Settings"), QStringLiteral("-"), QStringLiteral("Quit TallowMark")}));
    EXPECT_EQ(controller.statusItem().contextMenu(), &controller.statusMenu());
    EXPECT_EQ(controller.statusItem().toolTip(), QStringLiteral("TallowMark"));
    EXPECT_FALSE(controller.statusItem().icon().isNull());

    const QList<QAction *> actions = controller.statusMenu().actions();
    for (QAction *action : actions) {
        if (!action->isSeparator())
            action->trigger();
    }
    EXPECT_EQ(m_calls, (QStringList{QStringLiteral("show"), QStringLiteral("dashboard"), QStringLiteral("settings"),
                                    QStringLiteral("quit")}));
    // Only the global shortcut's own item carries a key; the menu's Settings has none.
    EXPECT_TRUE(actions.at(3)->shortcut().isEmpty());
}

TEST_F(MenuBarControllerTest, LeftClickTogglesRightClickAndCtrlClickLeaveItToTheMenu)
{
    MenuBarController controller(m_shortcuts, recordingCallbacks());
    controller.handleStatusItemPress(QSystemTrayIcon::Trigger, Qt::NoModifier);
    EXPECT_EQ(m_calls, QStringList{QStringLiteral("toggle")});
    EXPECT_FALSE(controller.statusMenu().isVisible());

    controller.handleStatusItemPress(QSystemTrayIcon::Context, Qt::NoModifier);
    controller.handleStatusItemPress(QSystemTrayIcon::Trigger, Qt::ControlModifier);
    EXPECT_EQ(m_calls.size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller.statusMenu().isVisible(); }, 2000));
    controller.statusMenu().close();
}

// The icon is shown before anything needs the fonts; the menu still opens in the program's look, at
// the size that look gives it, whether it is styled early or only as it first opens.
TEST_F(MenuBarControllerTest, MenuIsStyledAfterTheIconAndBeforeItFirstShows)
{
    for (const bool styledEarly : {false, true}) {
        SCOPED_TRACE(styledEarly ? "styled once the start settled" : "styled as it first opens");
        MenuBarController controller(m_shortcuts, recordingCallbacks());
        QMenu &menu = controller.statusMenu();
        EXPECT_TRUE(menu.styleSheet().isEmpty());
        if (styledEarly)
            controller.styleMenu();

        QMenu styled;
        for (const QAction *action : menu.actions()) {
            if (action->isSeparator())
                styled.addSeparator();
            else
                styled.addAction(action->text())->setShortcut(action->shortcut());
        }
        MenuStyle::apply(styled);

        controller.handleStatusItemPress(QSystemTrayIcon::Trigger, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isVisible(); }, 2000));
        EXPECT_EQ(menu.styleSheet(), styled.styleSheet());
        EXPECT_EQ(menu.font(), styled.font());
        EXPECT_EQ(menu.size(), styled.sizeHint());
        menu.close();
        controller.styleMenu();
        EXPECT_EQ(menu.styleSheet(), styled.styleSheet());
    }
}

TEST_F(MenuBarControllerTest, FirstItemShowsTheCurrentShortcutAndFollowsIt)
{
    MenuBarController controller(m_shortcuts, recordingCallbacks());
    QAction &show = controller.showTallowMarkItem();
    EXPECT_EQ(show.shortcut().toString(QKeySequence::NativeText), QStringLiteral("Ctrl+Shift+Space"));

    m_shortcuts.updateShortcut(GlobalShortcut{40, 0x900, QStringLiteral("k"), QStringLiteral("K")});
    EXPECT_EQ(show.shortcut().toString(QKeySequence::NativeText), QStringLiteral("Ctrl+Alt+K"));
    m_shortcuts.updateShortcut(GlobalShortcut{40, 0x1000, QStringLiteral("k"), QStringLiteral("K")});
    EXPECT_EQ(show.shortcut(), QKeySequence(Qt::MetaModifier | Qt::Key_K));
}

TEST_F(MenuBarControllerTest, NoTrayIsLoggedAsAnErrorAndTheControllerStillWorks)
{
    // Offscreen there is no tray, as on a desktop without a panel.
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    MenuBarController controller(m_shortcuts, recordingCallbacks());
    const std::vector<RecordingSystemLog::Entry> entries = m_log.systemLog();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().type, SystemLog::Type::Error);
    EXPECT_TRUE(entries.front().message.contains(QStringLiteral("status item unavailable: no system tray")));
    controller.handleStatusItemPress(QSystemTrayIcon::Trigger, Qt::NoModifier);
    EXPECT_EQ(m_calls, QStringList{QStringLiteral("toggle")});
}

TEST_F(MenuBarControllerTest, AboutFollowsSettingsWhenTheProgramGivesIt)
{
    MenuBarController::Callbacks callbacks = recordingCallbacks();
    callbacks.onShowAbout = [this] { m_calls.append(QStringLiteral("about")); };
    MenuBarController controller(m_shortcuts, std::move(callbacks));
    EXPECT_EQ(titles(controller.statusMenu()),
              (QStringList{QStringLiteral("Show TallowMark"), QStringLiteral("Show Dashboard"), QStringLiteral("-"),
                           QStringLiteral("Settings"), QStringLiteral("About TallowMark"), QStringLiteral("-"),
                           QStringLiteral("Quit TallowMark")}));
    controller.statusMenu().actions().at(4)->trigger();
    EXPECT_EQ(m_calls, QStringList{QStringLiteral("about")});
}

// The icon is drawn when the tray first asks for a size of it, not as the controller is made, and
// then looks exactly as the icon drawn up front: every size, mode and device pixel ratio the tray,
// a high-density panel or a disabled look may ask for.
TEST_F(MenuBarControllerTest, StatusIconIsDrawnWhenFirstAskedForAndLooksAsDrawnUpFront)
{
    const auto iconLoadedLines = [this] {
        int lines = 0;
        for (const RecordingSystemLog::Entry &entry : m_log.systemLog())
            lines += entry.message.contains(QStringLiteral("icon loaded")) ? 1 : 0;
        return lines;
    };
    // Developer mode, so that the line saying the icon was drawn is written.
    m_defaults.installAsStandard();
    m_defaults.setBool(QStringLiteral("tallowmark.settings.developerModeEnabled"), true);
    MenuBarController controller(m_shortcuts, recordingCallbacks());
    const QIcon icon = controller.statusItem().icon();
    EXPECT_EQ(iconLoadedLines(), 0);
    EXPECT_FALSE(icon.isNull());

    const QIcon upFront = MenuBarController::statusItemIcon();
    EXPECT_EQ(icon.availableSizes(), upFront.availableSizes());
    EXPECT_EQ(iconLoadedLines(), 1);
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
        for (const int side : {16, 20, 22, 24, 36, 64, 96}) {
            for (const qreal ratio : {1.0, 2.0}) {
                SCOPED_TRACE(testing::Message() << "mode " << mode << ", side " << side << ", ratio " << ratio);
                const QPixmap deferred = icon.pixmap(QSize(side, side), ratio, mode);
                const QPixmap eager = upFront.pixmap(QSize(side, side), ratio, mode);
                EXPECT_EQ(deferred.devicePixelRatio(), eager.devicePixelRatio());
                EXPECT_EQ(deferred.toImage(), eager.toImage());
                EXPECT_EQ(icon.actualSize(QSize(side, side), mode), upFront.actualSize(QSize(side, side), mode));
            }
        }
        // As the X11 tray paints it: into its window's rectangle.
        for (const qreal ratio : {1.0, 2.0}) {
            QImage deferred(QSize(24, 24) * ratio, QImage::Format_ARGB32_Premultiplied);
            deferred.setDevicePixelRatio(ratio);
            deferred.fill(Qt::transparent);
            QImage eager = deferred;
            QPainter deferredPainter(&deferred);
            icon.paint(&deferredPainter, QRect(1, 1, 22, 22), Qt::AlignCenter, mode);
            deferredPainter.end();
            QPainter eagerPainter(&eager);
            upFront.paint(&eagerPainter, QRect(1, 1, 22, 22), Qt::AlignCenter, mode);
            eagerPainter.end();
            EXPECT_EQ(deferred, eager) << "painted, mode " << mode << ", ratio " << ratio;
        }
    }
    EXPECT_EQ(iconLoadedLines(), 1);
}
