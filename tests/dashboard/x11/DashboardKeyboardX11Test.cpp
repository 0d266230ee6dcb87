// The dashboard by keyboard alone: the real window on the desktop, keys typed through the X server
// (xdotool), as a person without a mouse uses it.
#include "dashboard/DashboardWindowWorld.h"
#include "dashboard/DashboardItemListView.h"
#include "dashboard/DashboardItemPageView.h"
#include "dashboard/DashboardMediaDetailPane.h"
#include "dashboard/DashboardMediaGridView.h"
#include "dashboard/DashboardMediaPageView.h"
#include "dashboard/DashboardRootView.h"
#include "dashboard/DashboardSearchView.h"
#include "dashboard/DashboardSidebarView.h"
#include "dashboard/DashboardWindow.h"
#include "support/XdoTool.h"
#include "views/ConfirmationSheet.h"
#include "views/KeyboardNavigation.h"
#include "views/PlainTextEditor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

class DashboardKeyboardX11Test : public testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X display";
        m_project = m_store.contexts->getOrCreateContext(TemporaryStore::resolved(
            QStringLiteral("project:weekly-sync"), QStringLiteral("weekly-sync"), AppContextType::project));
    }

    void open()
    {
        m_dashboard = m_world.makeController();
        m_dashboard->show(std::nullopt, QStringLiteral("menuBar"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_dashboard->window().isActiveWindow(); }, 10000));
    }

    NoteRecord add(const char *content, NoteType type = NoteType::note)
    {
        m_store.clock.advance(1000);
        return m_store.notes->createNote(m_project.id, QString::fromUtf8(content), type);
    }

    NoteRecord addImage(const char *caption)
    {
        m_store.clock.advance(1000);
        const NoteRecord record = m_store.notes->createMedia(m_project.id, QString::fromUtf8(caption));
        m_store.attachments->createAttachment(record.id, m_project.id, QStringLiteral("/nowhere/%1.png").arg(record.id),
                                              std::nullopt, QStringLiteral("image/png"), 10, 10, 100);
        return record;
    }

    static void key(const QString &keys)
    {
        xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40"), keys});
    }
    static QWidget *focus() { return QApplication::focusWidget(); }
    QWidget *press(const QString &keys)
    {
        QWidget *before = focus();
        key(keys);
        // A key that moves nothing (the end of a list) leaves the focus where it was.
        (void)QTest::qWaitFor([&] { return focus() != before; }, 1000);
        return focus();
    }
    // Tabs until the widget holds the focus; false when a whole round did not reach it.
    bool tabTo(QWidget *widget, const QString &keys = QStringLiteral("Tab"))
    {
        for (int step = 0; step < 40 && focus() != widget; ++step)
            press(keys);
        return focus() == widget;
    }

    DashboardRootView &root() { return m_dashboard->rootView(); }
    DashboardController &state() { return m_dashboard->controller(); }

    DashboardWindowWorld m_world;
    TemporaryStore &m_store = m_world.store;
    ContextRecord m_project;
    std::unique_ptr<DashboardWindowController> m_dashboard;
};

} // namespace

TEST_F(DashboardKeyboardX11Test, TabReachesTheSidebarAndTheListAndArrowsAndKeysActOnThem)
{
    const NoteRecord first = add("Agenda for Monday");
    add("Send the agenda", NoteType::task);
    open();
    DashboardSidebarListView &sidebar = root().sidebar().list();
    DashboardItemListView &list = root().itemPage().list();

    // The sidebar and the list are stops of the Tab chain, with the ring; so are the search field
    // and the settings button, in both directions.
    ASSERT_TRUE(tabTo(&sidebar));
    EXPECT_EQ(KeyboardNavigation::focusRingTarget(), &sidebar);
    ASSERT_TRUE(tabTo(&list));
    EXPECT_EQ(KeyboardNavigation::focusRingTarget(), &list);
    EXPECT_TRUE(tabTo(&root().sidebar().searchField().field(), QStringLiteral("shift+Tab")));
    EXPECT_TRUE(tabTo(&root().sidebar().settingsButton(), QStringLiteral("shift+Tab")));

    // Arrows in the sidebar pick the page.
    ASSERT_TRUE(tabTo(&sidebar));
    const DashboardSidebarSelection start = state().selection();
    key(QStringLiteral("Down"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return state().selection() != start; }));
    key(QStringLiteral("Up"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return state().selection() == start; }));

    // Arrows in the list select the cards; the keys of the menu act on the selected one.
    ASSERT_TRUE(tabTo(&list));
    key(QStringLiteral("End"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return state().selectedItemId().has_value(); }));
    const QString last = *state().selectedItemId();
    key(QStringLiteral("Up"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return state().selectedItemId() != last; }))
        << (focus() ? focus()->metaObject()->className() : "no focus");
    const QString selected = *state().selectedItemId();
    EXPECT_EQ(focus(), &list) << "the list keeps the keyboard while its page follows the selection";

    key(QStringLiteral("ctrl+p"));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const auto row = list.listModel().rowOfItem(selected);
        return row >= 0 && list.listModel().row(row)->card.pinned;
    }, 10000));

    // The menu key opens the card's menu, which names each action's key.
    const int row = list.listModel().rowOfItem(selected);
    const auto menu = list.makeMenu(row);
    ASSERT_NE(menu, nullptr);
    QStringList shown;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator())
            shown.append(action->text() + QLatin1Char('=') + action->shortcut().toString());
    }
    EXPECT_TRUE(shown.contains(QStringLiteral("Archive=Del"))) << shown.join(u' ').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Unpin=Ctrl+P"))) << shown.join(u' ').toStdString();

    // Delete asks; Return archives.
    key(QStringLiteral("Delete"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ConfirmationSheet::openOn(&m_dashboard->window()) != nullptr; }));
    key(QStringLiteral("Return"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.listModel().rowOfItem(selected) < 0; }, 10000));
    (void)first;
}

TEST_F(DashboardKeyboardX11Test, TheMediaGridAndItsDetailPaneAreWalkedByKeyboard)
{
    addImage("whiteboard");
    addImage("receipt");
    addImage("sketch");
    open();
    state().setSelection(DashboardSidebarSelection::media());
    DashboardMediaPageView &page = root().mediaPage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.grid().isVisible(); }, 10000));

    ASSERT_TRUE(tabTo(&page.grid()));
    EXPECT_EQ(KeyboardNavigation::focusRingTarget(), &page.grid());
    key(QStringLiteral("Right"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return state().selectedItemId().has_value(); }));
    const QString second = *state().selectedItemId();
    key(QStringLiteral("Left"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return state().selectedItemId() != second; }));
    key(QStringLiteral("End"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.selectedItem() && page.selectedItem()->note.content == u"whiteboard"; }));

    // The detail pane follows in the Tab chain: its caption editor, then its buttons.
    ASSERT_TRUE(tabTo(&page.pane().captionEditor()));
    key(QStringLiteral("ctrl+a"));
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"), QStringLiteral("board")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.pane().captionEditor().toPlainText() == QStringLiteral("board"); }));
    QAbstractButton *save = page.pane().button(QStringLiteral("Save Caption"));
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(tabTo(save));
    EXPECT_EQ(KeyboardNavigation::focusRingTarget(), save);
    key(QStringLiteral("Return"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.selectedItem() && page.selectedItem()->note.content == u"board"; }, 10000));
}
