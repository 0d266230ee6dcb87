// The dashboard as a screen reader reads it: the whole tree of its pages over AT-SPI (the program
// runs under tests/support/with-accessibility-bus).
#include "dashboard/DashboardItemListView.h"
#include "dashboard/DashboardItemPageView.h"
#include "dashboard/DashboardMediaGridView.h"
#include "dashboard/DashboardMediaPageView.h"
#include "dashboard/DashboardRootView.h"
#include "dashboard/DashboardWindow.h"
#include "dashboard/DashboardWindowWorld.h"
#include "support/AccessibleTree.h"
#include "support/QtPrinters.h"
#include "views/InlineEditField.h"
#include "views/KeyboardNavigation.h"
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

// Return on a card opens its editor over it: the editor is read where it stands, under the list,
// and its focus is the first a reader hears of it (what it told while being filled names an object
// gone by then: a reader that read those first took the editor for focused already and said
// nothing). Escape gives the keyboard back to the card, told last, and no heading on the way.
TEST(DashboardTreeTest, TheEditorOverACardIsReadUnderTheListAndItsFocusIsNews)
{
    ViewEnvironment::setMotionEnabled(false);
    const QString address = AccessibleTree::busAddress();
    ASSERT_FALSE(address.isEmpty()) << "needs tests/support/with-accessibility-bus";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "needs an X display";

    DashboardWindowWorld world;
    const ContextRecord shed = world.store.makeContext(QStringLiteral("app:editor"));
    world.store.notes->createNote(shed.id, QStringLiteral("Order the hinges"), NoteType::task);
    world.store.clock.advance(1000);
    world.store.notes->createNote(shed.id, QStringLiteral("Sketch the shed roof"), NoteType::note);
    const auto controller = world.makeController();
    controller->show(std::nullopt, QStringLiteral("menuBar"));
    controller->controller().setSelection(DashboardSidebarSelection::allNotes());
    controller->window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&controller->window()));
    DashboardItemListView &list = controller->rootView().itemPage().list();
    KeyboardNavigation::focusByKeyboard(&list);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.hasFocus(); }));
    QTest::keyClick(&list, Qt::Key_Home);

    struct Told {
        QAccessible::Event type;
        QAccessible::Id id;
        QString name;
        QAccessible::Role role;
    };
    static QList<Told> told;
    told.clear();
    const QAccessible::UpdateHandler bridge = QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
        if (QAccessibleInterface *about = event->accessibleInterface())
            told.append({event->type(), QAccessible::uniqueId(about), about->text(QAccessible::Name), about->role()});
    });
    QTest::keyClick(&list, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.editor() && list.editor()->hasFocus(); }));
    QCoreApplication::processEvents();
    QAccessible::installUpdateHandler(bridge);
    // The card's own text, to edit.
    const QString noteText = list.editor()->toPlainText();
    EXPECT_TRUE(noteText == QStringLiteral("Sketch the shed roof") || noteText == QStringLiteral("Order the hinges"))
        << noteText.toStdString();

    const auto focus = std::ranges::find_if(told, [](const Told &each) {
        return each.type == QAccessible::Focus && each.role == QAccessible::EditableText;
    });
    ASSERT_NE(focus, told.end());
    EXPECT_EQ(focus->name, QStringLiteral("Edit"));
    EXPECT_TRUE(std::none_of(told.begin(), focus, [&](const Told &each) { return each.id == focus->id; }))
        << "the editor's focus names an object told of before";

    // Read from the application down: the editor, focused and editable, under the list "Items".
    const QList<AccessibleNode> nodes = AccessibleTree::readUntil(address, {QStringLiteral("Edit")});
    const auto editor = std::ranges::find_if(nodes, [](const AccessibleNode &node) {
        return node.role == QStringLiteral("text") && node.name == QStringLiteral("Edit");
    });
    ASSERT_NE(editor, nodes.end()) << AccessibleTree::describe(nodes).toStdString();
    EXPECT_TRUE(editor->has(AccessibleState::focused) && editor->has(AccessibleState::editable));
    bool underTheList = false;
    for (int up = editor->parent; up >= 0 && !underTheList; up = nodes[up].parent)
        underTheList = nodes[up].role == QStringLiteral("list") && nodes[up].name == QStringLiteral("Items");
    EXPECT_TRUE(underTheList) << AccessibleTree::describe(nodes).toStdString();

    // Escape: the last focus told is the card's; no heading is told on the way.
    told.clear();
    QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
        if (QAccessibleInterface *about = event->accessibleInterface())
            told.append({event->type(), QAccessible::uniqueId(about), about->text(QAccessible::Name), about->role()});
    });
    QTest::keyClick(list.editor(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.hasFocus() && !list.editor(); }));
    QCoreApplication::processEvents();
    QAccessible::installUpdateHandler(bridge);
    QStringList focused;
    for (const Told &each : told) {
        if (each.type == QAccessible::Focus)
            focused.append(each.name);
        EXPECT_FALSE(each.type == QAccessible::Focus && each.role == QAccessible::Heading) << each.name.toStdString();
    }
    ASSERT_FALSE(focused.isEmpty());
    EXPECT_EQ(focused.last(), noteText) << focused.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(KeyboardNavigation::focusRingTarget(), &list);
}
