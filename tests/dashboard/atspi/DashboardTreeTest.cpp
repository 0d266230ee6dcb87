// The dashboard as a screen reader reads it: the whole tree of its pages over AT-SPI (the program
// runs under tests/support/with-accessibility-bus).
#include "dashboard/DashboardWindow.h"
#include "dashboard/DashboardWindowWorld.h"
#include "support/AccessibleTree.h"
#include "support/QtPrinters.h"
#include "views/ViewEnvironment.h"

#include <QTest>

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
    const auto controller = world.makeController();
    controller->show(std::nullopt, QStringLiteral("menuBar"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&controller->window()));

    // The page's title and the sidebar's section headings show on every page, the list's own on the
    // pages that have them.
    const QStringList sidebarHeadings{QStringLiteral("Projects"), QStringLiteral("Apps")};
    const struct {
        DashboardSidebarSelection page;
        QString row;
        QStringList listHeadings;
    } pages[] = {
        {DashboardSidebarSelection::allNotes(), QStringLiteral("All Memory"), {QStringLiteral("Latest")}},
        {DashboardSidebarSelection::tasks(), QStringLiteral("Tasks"), {QStringLiteral("Open Tasks")}},
        {DashboardSidebarSelection::links(), QStringLiteral("Links"), {}},
        {DashboardSidebarSelection::media(), QStringLiteral("Media"), {}},
        {DashboardSidebarSelection::context(shed.id), QStringLiteral("Shed"), {}},
    };
    for (const auto &page : pages) {
        controller->controller().setSelection(page.page);
        const AccessibleExpectations expected{sidebarHeadings + page.listHeadings + QStringList{page.row}, {page.row}};
        const QList<AccessibleNode> nodes = AccessibleTree::readUntil(address, expected.headings);
        const QStringList faults = AccessibleTree::faults(nodes, expected);
        EXPECT_TRUE(faults.isEmpty()) << page.row.toStdString() << ":\n"
                                      << faults.join(QLatin1Char('\n')).toStdString() << "\nin\n"
                                      << AccessibleTree::describe(nodes).toStdString();
    }
}
