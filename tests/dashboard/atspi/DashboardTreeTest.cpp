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
    world.store.notes->createNote(editor.id, QStringLiteral("Sketch the shed roof"), NoteType::note);
    world.store.clock.advance(1000);
    world.store.notes->createNote(editor.id, QStringLiteral("Order the hinges"), NoteType::task);
    world.store.clock.advance(1000);
    world.store.notes->createNote(editor.id, QStringLiteral("https://example.org/hinges"), NoteType::link);
    const auto controller = world.makeController();
    controller->show(std::nullopt, QStringLiteral("menuBar"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&controller->window()));

    for (const DashboardSidebarSelection &page :
         {DashboardSidebarSelection::allNotes(), DashboardSidebarSelection::tasks(), DashboardSidebarSelection::links(),
          DashboardSidebarSelection::media(), DashboardSidebarSelection::context(editor.id)}) {
        controller->controller().setSelection(page);
        const QList<AccessibleNode> nodes = AccessibleTree::readUntil(address, {QStringLiteral("Tasks")});
        const QStringList faults = AccessibleTree::faults(nodes, {});
        EXPECT_TRUE(faults.isEmpty()) << int(page.page) << ":\n"
                                      << faults.join(QLatin1Char('\n')).toStdString() << "\nin\n"
                                      << AccessibleTree::describe(nodes).toStdString();
    }
}
