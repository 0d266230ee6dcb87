// The expanded card walked by keyboard while Orca listens: sections, a card's facts and buttons, a
// task's state, and where the keyboard stays when a card goes.
#include "core/UtcDateTime.h"
#include "support/AnsweringWait.h"
#include "support/ScreenReaderSession.h"
#include "views/ExpandedContextView.h"
#include "views/ExpandedItemCard.h"
#include "views/ExpandedItemList.h"
#include "views/ImageCache.h"
#include "views/KeyboardNavigation.h"
#include "views/OverlayComposerField.h"
#include "views/SearchBar.h"
#include "views/ViewTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

// An expanded card whose actions change what it shows, as the overlay's controller would.
class SpokenExpandedCard {
public:
    SpokenExpandedCard(ImageCache &images, ImageCache &previews)
        : m_view(images, previews, props(), callbacks())
    {
    }

    ExpandedContextView &view() { return m_view; }

private:
    ExpandedContextView::Props props()
    {
        ExpandedContextView::Props props;
        props.contextPillText = QStringLiteral("Project");
        props.savingContextTitle = QStringLiteral("garden-shed");
        props.placeholder = QStringLiteral("Write a note for this project...");
        props.recentNoteItems = m_notes;
        props.openTasks = m_tasks;
        props.now = utcDateTime(QDate(2025, 1, 1), QTime(10, 5));
        // Searched as it is typed, as the card's lists are.
        props.searchQuery = m_query;
        props.isSearching = !m_query.trimmed().isEmpty();
        for (const QList<NoteRecord> *list : {&m_notes, &m_tasks}) {
            for (const NoteRecord &each : *list) {
                if (props.isSearching && each.content.contains(m_query.trimmed(), Qt::CaseInsensitive))
                    props.searchResults.append(each);
            }
        }
        return props;
    }

    ExpandedContextView::Callbacks callbacks()
    {
        ExpandedContextView::Callbacks callbacks;
        callbacks.onToggleTask = [this](const NoteRecord &task) {
            for (NoteRecord &each : m_tasks) {
                if (each.id == task.id)
                    each.completed = !each.completed;
            }
            m_view.apply(props());
        };
        callbacks.onArchive = [this](const NoteRecord &archived) {
            m_tasks.removeIf([&](const NoteRecord &each) { return each.id == archived.id; });
            m_notes.removeIf([&](const NoteRecord &each) { return each.id == archived.id; });
            m_view.apply(props());
        };
        callbacks.onSearchQueryChange = [this](const QString &query) {
            m_query = query;
            m_view.apply(props());
        };
        return callbacks;
    }

    QList<NoteRecord> m_notes{item(QStringLiteral("1"), NoteType::note, QStringLiteral("Measure the door frame"))};
    QList<NoteRecord> m_tasks{item(QStringLiteral("2"), NoteType::task, QStringLiteral("Order the hinges")),
                              item(QStringLiteral("3"), NoteType::task, QStringLiteral("Sand the shelf"))};
    QString m_query;
    ExpandedContextView m_view;
};

class ExpandedCardSpokenTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "needs an X display";
        ASSERT_TRUE(session().failure().isEmpty()) << session().failure().toStdString();
        KeyboardNavigation::install();
    }

    void TearDown() override { ScreenReaderSession::stop(); }

    static ScreenReaderSession &session() { return ScreenReaderSession::shared(); }
    static std::string said() { return session().said().join(QStringLiteral(" | ")).toStdString(); }

    // A key as a person presses it, once what was said before is over and forgotten.
    static bool press(const QString &key)
    {
        session().waitForQuiet();
        session().mark();
        return ScreenReaderSession::pressKeys({key});
    }
    // Under load the reader may take seconds to speak: each step waits for what it must hear.
    static bool hears(const QString &text) { return session().waitFor(text, 30000); }
    static int linesSaying(const QString &text, const QString &without = {})
    {
        int found = 0;
        for (const QString &line : session().said())
            found += line.contains(text) && (without.isEmpty() || !line.contains(without));
        return found;
    }

    ImageCache m_images;
    ImageCache m_previews;
};

} // namespace

TEST_F(ExpandedCardSpokenTest, CardsTheirButtonsSectionsAndATasksStateAreSpokenAndTheKeyboardStaysAfterArchive)
{
    SpokenExpandedCard spoken(m_images, m_previews);
    ExpandedContextView &view = spoken.view();
    view.resize(900, 700);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    view.composer()->setFocus(Qt::OtherFocusReason);
    // The reader takes the window in first: keys before it has are not read against it.
    session().waitForQuiet(3000, 30000);

    // Tab to the first card: its text, then its kind and age.
    for (int presses = 0; presses < 12 && !qobject_cast<ExpandedItemCard *>(QApplication::focusWidget()); ++presses) {
        QWidget *before = QApplication::focusWidget();
        ASSERT_TRUE(press(QStringLiteral("Tab")));
        (void)waitAnswering([&] { return QApplication::focusWidget() != before; }, 10000);
    }
    ASSERT_NE(qobject_cast<ExpandedItemCard *>(QApplication::focusWidget()), nullptr);
    EXPECT_TRUE(hears(QStringLiteral("Measure the door frame"))) << said();
    // (Said as two sentences: "Note • 5 min." "ago.")
    EXPECT_TRUE(hears(QStringLiteral("Note"))) << said();
    EXPECT_TRUE(hears(QStringLiteral("5 min."))) << said();

    // Reviewed line by line from the card: its text, its painted buttons, the next section's title.
    QStringList reviewed;
    for (int lines = 0; lines < 5 && !reviewed.join(u' ').contains(QStringLiteral("OPEN TASKS")); ++lines) {
        session().waitForQuiet();
        session().mark();
        (void)session().holdKeysUntilSaid(lines == 0 ? QStringLiteral("KP_Up") : QStringLiteral("KP_Page_Up"), 30000);
        session().waitForQuiet();
        reviewed += session().said();
    }
    const QString review = reviewed.join(QStringLiteral(" | "));
    EXPECT_TRUE(review.contains(QStringLiteral("Edit Pin Options"))) << review.toStdString();
    EXPECT_TRUE(review.contains(QStringLiteral("OPEN TASKS"))) << review.toStdString();
    EXPECT_LT(review.indexOf(QStringLiteral("Edit Pin Options")), review.indexOf(QStringLiteral("OPEN TASKS")))
        << review.toStdString();

    // Down to the task: a check box, not checked.
    ASSERT_TRUE(press(QStringLiteral("Down")));
    EXPECT_TRUE(hears(QStringLiteral("Order the hinges"))) << said();
    EXPECT_TRUE(hears(QStringLiteral("not checked"))) << said();
    auto *task = qobject_cast<ExpandedItemCard *>(QApplication::focusWidget());
    ASSERT_NE(task, nullptr);
    ASSERT_EQ(task->props().item.content, QStringLiteral("Order the hinges"));

    // Space completes it: "checked", once, and the keyboard stays on it.
    ASSERT_TRUE(press(QStringLiteral("space")));
    EXPECT_TRUE(waitAnswering([&] { return task->props().item.completed; }, 10000));
    EXPECT_TRUE(waitAnswering([&] { return linesSaying(QStringLiteral("checked"), QStringLiteral("not checked")) > 0; }, 30000))
        << said();
    session().waitForQuiet();
    EXPECT_EQ(linesSaying(QStringLiteral("checked"), QStringLiteral("not checked")), 1) << said();
    EXPECT_EQ(QApplication::focusWidget(), task);

    // The Menu key opens its menu on the first entry; Archive, taken by keyboard, leaves the
    // keyboard on the card that took its place, which is said.
    ASSERT_TRUE(press(QStringLiteral("Menu")));
    EXPECT_TRUE(hears(QStringLiteral("Mark Open"))) << said();
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (int presses = 0; presses < 6 && !(menu->activeAction() && menu->activeAction()->text() == QStringLiteral("Archive")); ++presses) {
        QAction *before = menu->activeAction();
        ASSERT_TRUE(press(QStringLiteral("Down")));
        (void)waitAnswering([&] { return menu->activeAction() != before; }, 10000);
    }
    ASSERT_TRUE(menu->activeAction() && menu->activeAction()->text() == QStringLiteral("Archive"));
    EXPECT_TRUE(hears(QStringLiteral("Archive"))) << said();
    ASSERT_TRUE(press(QStringLiteral("Return")));
    ASSERT_TRUE(waitAnswering([&] { return view.itemList()->cards().size() == 2; }, 10000));
    EXPECT_TRUE(hears(QStringLiteral("Sand the shelf"))) << said();
    auto *next = qobject_cast<ExpandedItemCard *>(QApplication::focusWidget());
    ASSERT_NE(next, nullptr) << "the keyboard stays in the list";
    EXPECT_EQ(next->props().item.content, QStringLiteral("Sand the shelf"));
    EXPECT_EQ(KeyboardNavigation::focusRingTarget(), next);
}

// A query no item matches is said once, "No matches here.", however it was typed; a query matching
// some is said with its count.
TEST_F(ExpandedCardSpokenTest, WhatASearchFoundIsSaidOncePerQuery)
{
    SpokenExpandedCard spoken(m_images, m_previews);
    ExpandedContextView &view = spoken.view();
    view.resize(900, 700);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    QLineEdit *field = view.searchBar()->field();
    KeyboardNavigation::focusByKeyboard(field);
    session().waitForQuiet(3000, 30000);

    const auto typeAndHear = [&](const QStringList &keys, const QString &shown, const QString &outcome) {
        SCOPED_TRACE(shown.toStdString());
        session().waitForQuiet();
        session().mark();
        ASSERT_TRUE(ScreenReaderSession::pressKeys(keys));
        ASSERT_TRUE(waitAnswering([&] { return field->text() == shown; }, 20000)) << field->text().toStdString();
        EXPECT_TRUE(hears(outcome)) << said();
        session().waitForQuiet(2500, 20000);
        EXPECT_EQ(linesSaying(outcome), 1) << said();
    };
    typeAndHear({QStringLiteral("z"), QStringLiteral("z"), QStringLiteral("z"), QStringLiteral("z")}, QStringLiteral("zzzz"),
                QStringLiteral("No matches here."));
    typeAndHear({QStringLiteral("BackSpace"), QStringLiteral("BackSpace"), QStringLiteral("BackSpace"), QStringLiteral("BackSpace"),
                 QStringLiteral("t"), QStringLiteral("h"), QStringLiteral("e")},
                QStringLiteral("the"), QStringLiteral("3 matches"));
}
