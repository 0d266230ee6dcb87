// The dashboard walked by keyboard while Orca listens: the filters' choice, a card's facts and state,
// Edit in place (the editor told as it opens, with its text) and back to the card, told once.
#include "dashboard/DashboardContextHeader.h"
#include "dashboard/DashboardContextPageView.h"
#include "dashboard/DashboardItemContentView.h"
#include "dashboard/DashboardItemListView.h"
#include "dashboard/DashboardRootView.h"
#include "dashboard/DashboardSearchView.h"
#include "dashboard/DashboardWindow.h"
#include "dashboard/DashboardWindowWorld.h"
#include "support/AnsweringWait.h"
#include "support/XdoTool.h"
#include "support/ScreenReaderSession.h"
#include "views/CapsuleButton.h"
#include "views/InlineEditField.h"
#include "views/KeyboardNavigation.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

class DashboardSpokenTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "needs an X display";
        ASSERT_TRUE(session().failure().isEmpty()) << session().failure().toStdString();
        KeyboardNavigation::install();
        m_project = m_store.contexts->getOrCreateContext(TemporaryStore::resolved(
            QStringLiteral("project:weekly-sync"), QStringLiteral("weekly-sync"), AppContextType::project));
    }

    void TearDown() override
    {
        m_dashboard.reset();
        ScreenReaderSession::stop();
    }

    static ScreenReaderSession &session() { return ScreenReaderSession::shared(); }
    static std::string said() { return session().said().join(QStringLiteral(" | ")).toStdString(); }

    NoteRecord add(const char *content, NoteType type = NoteType::note)
    {
        m_store.clock.advance(1000);
        return m_store.notes->createNote(m_project.id, QString::fromUtf8(content), type);
    }

    void open()
    {
        m_dashboard = m_world.makeController();
        m_dashboard->show(std::nullopt, QStringLiteral("menuBar"));
        ASSERT_TRUE(waitAnswering([&] { return m_dashboard->window().isActiveWindow(); }, 10000));
    }

    // The dashboard opened, heard, and showing the project's page.
    void openOnTheProject()
    {
        session().mark();
        open();
        // The reader takes the window in first: keys before it has are not read against it.
        ASSERT_TRUE(hears(QStringLiteral("TallowMark Dashboard"))) << said();
        state().setSelection(DashboardSidebarSelection::context(m_project.id));
        ASSERT_TRUE(waitAnswering([&] { return root().contextPage().isVisible(); }, 10000));
    }

    // A key as a person presses it, once what was said before is over and forgotten.
    static bool press(const QString &key)
    {
        session().waitForQuiet();
        session().mark();
        return ScreenReaderSession::pressKeys({key});
    }
    // Under load the reader may take seconds to speak: each step waits for what it must hear.
    static bool hears(const QString &text) { return session().waitFor(text, 30000); }
    // Before counting "once": what else the reader had queued for the step is said too.
    static void quietAfterwards() { session().waitForQuiet(2500, 20000); }
    static int linesSaying(const QString &text, const QString &without = {})
    {
        int found = 0;
        for (const QString &line : session().said())
            found += line.contains(text) && (without.isEmpty() || !line.contains(without));
        return found;
    }

    DashboardRootView &root() { return m_dashboard->rootView(); }
    DashboardController &state() { return m_dashboard->controller(); }

    DashboardWindowWorld m_world;
    TemporaryStore &m_store = m_world.store;
    ContextRecord m_project;
    std::unique_ptr<DashboardWindowController> m_dashboard;
};

} // namespace

TEST_F(DashboardSpokenTest, FiltersACardsStateAndEditInPlaceAreSpokenOnce)
{
    const NoteRecord note = add("Agenda for Monday");
    const NoteRecord task = add("Send the agenda", NoteType::task);
    session().mark();
    open();
    // The reader takes the window in first: keys before it has are not read against it.
    ASSERT_TRUE(hears(QStringLiteral("TallowMark Dashboard"))) << said();
    state().setSelection(DashboardSidebarSelection::context(m_project.id));
    DashboardContextPageView &page = root().contextPage();
    ASSERT_TRUE(waitAnswering([&] { return page.isVisible(); }, 10000));

    // The filters are radio buttons: the one shown is selected, the next one is not.
    session().waitForQuiet();
    session().mark();
    KeyboardNavigation::focusByKeyboard(&page.chip(DashboardItemFilter::all));
    EXPECT_TRUE(hears(QStringLiteral("selected radio button"))) << said();
    EXPECT_TRUE(hears(QStringLiteral("All"))) << said();
    EXPECT_EQ(linesSaying(QStringLiteral("not selected")), 0) << said();
    ASSERT_TRUE(press(QStringLiteral("Tab")));
    EXPECT_TRUE(hears(QStringLiteral("not selected radio button"))) << said();
    EXPECT_TRUE(hears(QStringLiteral("Notes"))) << said();

    // Tab to the list: the card the keyboard is on, with its facts; never the section's heading.
    DashboardItemListView &list = page.content().list();
    for (int presses = 0; presses < 12 && QApplication::focusWidget() != &list; ++presses) {
        QWidget *before = QApplication::focusWidget();
        ASSERT_TRUE(press(QStringLiteral("Tab")));
        (void)waitAnswering([&] { return QApplication::focusWidget() != before; }, 10000);
    }
    ASSERT_EQ(QApplication::focusWidget(), &list);
    EXPECT_TRUE(hears(QStringLiteral("Send the agenda"))) << said();
    // An open task: the bridge before Qt 6.5 passes no "checkable" on, and the facts say it.
    EXPECT_TRUE(hears(QT_VERSION >= QT_VERSION_CHECK(6, 5, 0) ? QStringLiteral("not checked") : QStringLiteral("Not completed")))
        << said();
    EXPECT_TRUE(hears(QStringLiteral("Task"))) << said();
    quietAfterwards();
    EXPECT_EQ(linesSaying(QStringLiteral("Open Tasks")), 0) << said();

    // Space completes the task: "checked", once.
    ASSERT_TRUE(press(QStringLiteral("space")));
    EXPECT_TRUE(waitAnswering([&] { return linesSaying(QStringLiteral("checked"), QStringLiteral("not checked")) > 0; }, 30000))
        << said();
    quietAfterwards();
    EXPECT_EQ(linesSaying(QStringLiteral("checked"), QStringLiteral("not checked")), 1) << said();

    // The arrow from one card to the other, wherever the done task went.
    const auto arrowTowards = [&](const NoteRecord &to, const NoteRecord &from) {
        return list.listModel().rowOfItem(to.id) < list.listModel().rowOfItem(from.id) ? QStringLiteral("Up")
                                                                                         : QStringLiteral("Down");
    };
    ASSERT_TRUE(press(arrowTowards(note, task)));
    EXPECT_TRUE(hears(QStringLiteral("Agenda for Monday"))) << said();

    // Return (and F2) opens the editor over the card: told as an editable text named "Edit", with
    // the card's text in it, once. Escape brings the keyboard back to the card, told once, with its
    // ring; the keyboard goes nowhere in between.
    for (const QString &key : {QStringLiteral("Return"), QStringLiteral("F2")}) {
        SCOPED_TRACE(key.toStdString());
        ASSERT_TRUE(press(key));
        ASSERT_TRUE(waitAnswering([&] { return list.editor() && list.editor()->hasFocus(); }, 10000));
        EXPECT_TRUE(hears(QStringLiteral("Edit text"))) << said();
        EXPECT_TRUE(hears(QStringLiteral("Agenda for Monday"))) << said();
        quietAfterwards();
        EXPECT_EQ(linesSaying(QStringLiteral("Edit text")), 1) << said();
        EXPECT_EQ(linesSaying(QStringLiteral("Agenda for Monday")), 1) << said();

        ASSERT_TRUE(press(QStringLiteral("Escape")));
        ASSERT_TRUE(waitAnswering([&] { return QApplication::focusWidget() == &list; }, 10000));
        EXPECT_EQ(KeyboardNavigation::focusRingTarget(), &list);
        EXPECT_TRUE(hears(QStringLiteral("Agenda for Monday"))) << said();
        quietAfterwards();
        EXPECT_EQ(linesSaying(QStringLiteral("Agenda for Monday")), 1) << said();
        for (const char *elsewhere : {"Open Settings", "Recent Notes", "Items", "Edit"})
            EXPECT_EQ(linesSaying(QString::fromUtf8(elsewhere)), 0) << elsewhere << ": " << said();
        EXPECT_EQ(list.editor(), nullptr);
    }

    // The arrows go on from the card.
    ASSERT_TRUE(press(arrowTowards(task, note)));
    EXPECT_TRUE(hears(QStringLiteral("Send the agenda"))) << said();
    EXPECT_EQ(KeyboardNavigation::focusRingTarget(), &list);
}

// Tab into a search field is told the first time too: its name and that it is an editable text.
TEST_F(DashboardSpokenTest, ASearchFieldReachedByTabIsSpokenTheFirstTime)
{
    add("Agenda for Monday");
    ASSERT_NO_FATAL_FAILURE(openOnTheProject());
    DashboardContextPageView &page = root().contextPage();
    session().waitForQuiet();
    session().mark();
    KeyboardNavigation::focusByKeyboard(&page.header().renameButton());
    ASSERT_TRUE(hears(QStringLiteral("Rename"))) << said();
    ASSERT_TRUE(press(QStringLiteral("Tab")));
    ASSERT_TRUE(waitAnswering([&] { return QApplication::focusWidget() == &page.searchField().field(); }, 10000));
    EXPECT_TRUE(hears(QStringLiteral("Search this context"))) << said();
    quietAfterwards();
    EXPECT_EQ(linesSaying(QStringLiteral("Search this context")), 1) << said();
}

// A list holding a task is counted by all its items: the task is one of the list's items, checked
// or not, not a check box among them.
TEST_F(DashboardSpokenTest, AListIsCountedByEveryItemItHolds)
{
    add("Agenda for Monday");
    add("Minutes of Friday");
    add("Room booking");
    add("Send the agenda", NoteType::task);
    ASSERT_NO_FATAL_FAILURE(openOnTheProject());
    DashboardContextPageView &page = root().contextPage();
    session().waitForQuiet();
    session().mark();
    KeyboardNavigation::focusByKeyboard(&page.content().list());
    EXPECT_TRUE(hears(QStringLiteral("List with 4 items"))) << said();
}

// What a search found is said once for each finished query, in the context's search and in the
// global one: a word typed letter by letter is said once, and a query no item matches too.
TEST_F(DashboardSpokenTest, WhatASearchFoundIsSaidOncePerQuery)
{
    add("Agenda for Monday");
    add("Send the agenda", NoteType::task);
    add("Room booking");
    ASSERT_NO_FATAL_FAILURE(openOnTheProject());
    DashboardContextPageView &page = root().contextPage();
    const auto typeAndHear = [&](QLineEdit &field, const QString &typed, const QString &outcome) {
        SCOPED_TRACE(typed.toStdString());
        session().waitForQuiet();
        session().mark();
        ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), typed}));
        ASSERT_TRUE(waitAnswering([&] { return field.text().endsWith(typed); }, 20000));
        EXPECT_TRUE(hears(outcome)) << said();
        quietAfterwards();
        EXPECT_EQ(linesSaying(outcome), 1) << said();
    };
    KeyboardNavigation::focusByKeyboard(&page.searchField().field());
    ASSERT_TRUE(hears(QStringLiteral("Search this context"))) << said();
    typeAndHear(page.searchField().field(), QStringLiteral("agenda"), QStringLiteral("2 matches"));
    typeAndHear(page.searchField().field(), QStringLiteral("zz"), QStringLiteral("No matches"));

    state().setSelection(DashboardSidebarSelection::allNotes());
    session().waitForQuiet();
    session().mark();
    root().focusSearch();
    ASSERT_TRUE(waitAnswering([&] { return root().searchField().field().hasFocus(); }, 10000));
    typeAndHear(root().searchField().field(), QStringLiteral("booking"), QStringLiteral("1 match"));
}
