// The dashboard as a screen reader reads it: the whole tree of its pages over AT-SPI (the program
// runs under tests/support/with-accessibility-bus).
#include "dashboard/DashboardMediaGridView.h"
#include "dashboard/DashboardMediaPageView.h"
#include "dashboard/DashboardRootView.h"
#include "dashboard/DashboardWindow.h"
#include "dashboard/DashboardWindowWorld.h"
#include "support/AccessibleTree.h"
#include "support/QtPrinters.h"
#include "views/ViewEnvironment.h"

#include <QAccessible>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

using namespace tallowmark;

TEST(DashboardTreeTest, EveryPageReadsWhole)
{
    ViewEnvironment::setMotionEnabled(false);
    const QString address = AccessibleTree::busAddress();
    ASSERT_FALSE(address.isEmpty()) << "needs tests/support/with-accessibility-bus";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "needs an X display";

    DashboardWindowWorld world;
    const ContextRecord editor = world.store.makeContext(QStringLiteral("app:editor"));
    const ContextRecord shed = world.store.contexts->getOrCreateContext(
        TemporaryStore::resolved(QStringLiteral("project:shed"), QStringLiteral("Shed"), AppContextType::project));
    world.store.notes->createNote(editor.id, QStringLiteral("Sketch the shed roof"), NoteType::note);
    world.store.clock.advance(1000);
    world.store.notes->createNote(editor.id, QStringLiteral("Order the hinges"), NoteType::task);
    world.store.clock.advance(1000);
    world.store.notes->createNote(editor.id, QStringLiteral("https://example.org/hinges"), NoteType::link);
    world.store.clock.advance(1000);
    world.store.notes->createNote(shed.id, QStringLiteral("Paint the door"), NoteType::task);
    for (const QString &caption : {QStringLiteral("Shed plan"), QStringLiteral("Hinge photo")}) {
        world.store.clock.advance(1000);
        const NoteRecord image = world.store.notes->createMedia(editor.id, caption);
        world.store.attachments->createAttachment(image.id, editor.id, QStringLiteral("/nowhere/%1.png").arg(image.id),
                                                  std::nullopt, QStringLiteral("image/png"), 10, 10, 100);
    }
    const auto controller = world.makeController();
    controller->show(std::nullopt, QStringLiteral("menuBar"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&controller->window()));

    // The page's title and the sidebar's section headings show on every page, the list's own on the
    // pages that have them; the Media page marks the image it shows, one card of a line.
    const QStringList sidebarHeadings{QStringLiteral("Projects"), QStringLiteral("Apps")};
    const struct {
        DashboardSidebarSelection page;
        QString row;
        QStringList listHeadings;
        QStringList selectedItems;
    } pages[] = {
        {DashboardSidebarSelection::allNotes(), QStringLiteral("All Memory"), {QStringLiteral("Latest")}, {}},
        {DashboardSidebarSelection::tasks(), QStringLiteral("Tasks"), {QStringLiteral("Open Tasks")}, {}},
        {DashboardSidebarSelection::links(), QStringLiteral("Links"), {}, {}},
        {DashboardSidebarSelection::media(), QStringLiteral("Media"), {}, {QStringLiteral("Hinge photo")}},
        {DashboardSidebarSelection::context(shed.id), QStringLiteral("Shed"), {}, {}},
    };
    for (const auto &page : pages) {
        controller->controller().setSelection(page.page);
        const AccessibleExpectations expected{sidebarHeadings + page.listHeadings + QStringList{page.row}, QStringList{page.row} + page.selectedItems};
        const QList<AccessibleNode> nodes = AccessibleTree::readUntil(address, expected.headings + page.selectedItems);
        const QStringList faults = AccessibleTree::faults(nodes, expected);
        EXPECT_TRUE(faults.isEmpty()) << page.row.toStdString() << ":\n"
                                      << faults.join(QLatin1Char('\n')).toStdString() << "\nin\n"
                                      << AccessibleTree::describe(nodes).toStdString();
    }

    // The arrows move the keyboard from card to card; the card reached reads as focused.
    controller->controller().setSelection(DashboardSidebarSelection::media());
    controller->window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&controller->window()));
    DashboardMediaGridView &grid = controller->rootView().mediaPage().grid();
    grid.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.hasFocus(); }));
    // The arrow tells a screen reader which card it reached (heard here in place of the bridge).
    static QStringList focusTold;
    focusTold.clear();
    const QAccessible::UpdateHandler bridge = QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
        if (event->type() == QAccessible::Focus && event->accessibleInterface())
            focusTold.append(event->accessibleInterface()->text(QAccessible::Name));
    });
    QTest::keyClick(&grid, Qt::Key_Right);
    QAccessible::installUpdateHandler(bridge);
    EXPECT_EQ(focusTold, QStringList{QStringLiteral("Shed plan")});
    const auto focusedCard = [&](const QList<AccessibleNode> &nodes) {
        return std::ranges::any_of(nodes, [](const AccessibleNode &node) {
            return node.role == QStringLiteral("list item") && node.name == QStringLiteral("Shed plan")
                && node.has(AccessibleState::focused) && node.has(AccessibleState::selected);
        });
    };
    QList<AccessibleNode> nodes;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        nodes = AccessibleTree::readUntil(address, {QStringLiteral("Shed plan")});
        return focusedCard(nodes);
    })) << AccessibleTree::describe(nodes).toStdString();
}
