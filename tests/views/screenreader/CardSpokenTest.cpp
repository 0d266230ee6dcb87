// The quick card walked by keyboard while Orca listens: each change of state is spoken, once.
#include "support/AnsweringWait.h"
#include "support/ScreenReaderSession.h"
#include "core/UtcDateTime.h"
#include "overlay/FloatingPanel.h"
#include "platform/PanelWindowSystem.h"
#include "views/ConfirmationSheet.h"
#include "views/ImageCache.h"
#include "views/KeyboardNavigation.h"
#include "views/OverlayComposerField.h"
#include "views/OverlayItemRow.h"
#include "views/QuickCardSegmentedControl.h"
#include "views/QuickCardView.h"
#include "views/ViewTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

// A card whose actions change what it shows, as the overlay's controller would.
class SpokenCard {
public:
    explicit SpokenCard(ImageCache &images)
        : m_card(images, props(), callbacks())
    {
    }

    QuickCardView &card() { return m_card; }

private:
    QuickCardView::Props props()
    {
        QuickCardView::Props props;
        props.placeholder = QStringLiteral("Add a task");
        props.selectedTab = m_tab;
        props.recentItems = m_tab == QuickCardTab::tasks ? m_tasks : QList<NoteRecord>{};
        props.now = utcDateTime(QDate(2025, 1, 1), QTime(10, 20));
        return props;
    }

    QuickCardView::Callbacks callbacks()
    {
        QuickCardView::Callbacks callbacks;
        callbacks.onSelectTab = [this](QuickCardTab tab) {
            m_tab = tab;
            m_card.apply(props());
        };
        callbacks.onToggleTask = [this](const NoteRecord &task) {
            for (NoteRecord &each : m_tasks) {
                if (each.id == task.id)
                    each.completed = !each.completed;
            }
            m_card.apply(props());
        };
        callbacks.onArchive = [this](const NoteRecord &archived) {
            m_tasks.removeIf([&](const NoteRecord &each) { return each.id == archived.id; });
            m_card.apply(props());
        };
        return callbacks;
    }

    QuickCardTab m_tab = QuickCardTab::tasks;
    QList<NoteRecord> m_tasks{item(QStringLiteral("1"), NoteType::task, QStringLiteral("Buy milk")),
                              item(QStringLiteral("2"), NoteType::task, QStringLiteral("Call the plumber"))};
    QuickCardView m_card;
};

class CardSpokenTest : public ViewTest {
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

    // Where the desktop sends a key: the focused control. With a screen reader listening, the
    // accessibility bridge holds each key until the reader has seen it: what it does comes later.
    static void press(Qt::Key key)
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key);
    }

    // Tab until the focus is on a widget of that kind; what was said on the way is forgotten.
    template <typename Widget>
    static Widget *tabTo()
    {
        for (int presses = 0; presses < 12; ++presses) {
            session().waitForQuiet();
            session().mark();
            QWidget *before = QApplication::focusWidget();
            press(Qt::Key_Tab);
            (void)waitAnswering([&] { return QApplication::focusWidget() != before; }, 5000);
            if (auto *found = qobject_cast<Widget *>(QApplication::focusWidget()))
                return found;
        }
        return nullptr;
    }

    static std::string said() { return session().said().join(QStringLiteral(" | ")).toStdString(); }

    ImageCache m_images;
    QuickCardView *card = nullptr;
};

} // namespace

TEST_F(CardSpokenTest, TabsRowsTheirStateAndTheArchiveQuestionAreSpokenOnce)
{
    SpokenCard spoken(m_images);
    QuickCardView &card = spoken.card();
    card.show();
    card.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
    card.composer()->setFocus(Qt::OtherFocusReason);

    // Tab to the tabs: the tab shown is said with its role.
    ASSERT_NE(tabTo<QuickCardSegmentedControl>(), nullptr);
    EXPECT_TRUE(session().waitFor(QStringLiteral("Tasks page tab"))) << said();

    // Right: the next tab, once.
    session().waitForQuiet();
    session().mark();
    press(Qt::Key_Right);
    EXPECT_TRUE(session().waitFor(QStringLiteral("Media page tab"))) << said();
    session().waitForQuiet();
    EXPECT_EQ(session().count(QStringLiteral("Media page tab")), 1) << said();
    session().mark();
    press(Qt::Key_Left);
    EXPECT_TRUE(session().waitFor(QStringLiteral("Tasks page tab"))) << said();

    // A row: its text and whether it is done.
    OverlayItemRow *row = tabTo<OverlayItemRow>();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(session().waitFor(QStringLiteral("Buy milk"))) << said();
    EXPECT_TRUE(session().waitFor(QStringLiteral("not checked"))) << said();

    // Space completes it: "checked", once.
    session().waitForQuiet();
    session().mark();
    press(Qt::Key_Space);
    EXPECT_TRUE(waitAnswering([&] { return row->props().item.completed; })) << "Space completes the task";
    const auto checkedLines = [] {
        int found = 0;
        for (const QString &line : session().said())
            found += line.contains(QStringLiteral("checked")) && !line.contains(QStringLiteral("not checked"));
        return found;
    };
    EXPECT_TRUE(waitAnswering([&] { return checkedLines() > 0; }, 10000)) << said();
    session().waitForQuiet();
    EXPECT_EQ(checkedLines(), 1) << said();

    // The menu opens on its first entry, which is said at once.
    session().mark();
    QContextMenuEvent fromKeyboard(QContextMenuEvent::Keyboard, row->rect().center(), row->mapToGlobal(row->rect().center()));
    QApplication::sendEvent(row, &fromKeyboard);
    EXPECT_TRUE(session().waitFor(QStringLiteral("Reopen"))) << said();
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_Escape);
    ASSERT_TRUE(waitAnswering([] { return QApplication::activePopupWidget() == nullptr; }));
    ASSERT_TRUE(waitAnswering([&] { return row->hasFocus(); }));
    EXPECT_EQ(KeyboardNavigation::focusRingTarget(), row) << "the ring is back on the row";

    // Delete: the question is said as it opens; Return archives, and the next row is said.
    session().waitForQuiet();
    session().mark();
    press(Qt::Key_Delete);
    EXPECT_TRUE(session().waitFor(QStringLiteral("Archive this task?"))) << said();
    ASSERT_TRUE(waitAnswering([&] { return ConfirmationSheet::openOn(&card) != nullptr; }));
    session().waitForQuiet();
    EXPECT_EQ(session().count(QStringLiteral("Archive this task?")), 1) << said();
    session().mark();
    press(Qt::Key_Return);
    EXPECT_TRUE(session().waitFor(QStringLiteral("Call the plumber"))) << said();
    ASSERT_TRUE(waitAnswering([&] { return card.rows().size() == 1; }));
    EXPECT_EQ(QApplication::focusWidget(), card.rows().first()) << "the keyboard stays in the list";
    EXPECT_EQ(KeyboardNavigation::focusRingTarget(), card.rows().first());
}

// A save's sentence is said once: not again when the card opens again, nor in a review of the card;
// two said close together are both said.
TEST_F(CardSpokenTest, ASavesSentenceIsSaidOnceAndNotAgainAtTheNextOpening)
{
    QuickCardView::Props props;
    props.placeholder = QStringLiteral("Add a task");
    props.selectedTab = QuickCardTab::tasks;
    props.now = utcDateTime(QDate(2025, 1, 1), QTime(10, 20));
    // In the panel the application shows it in, opened and closed as between two uses: on Qt 6.11
    // a window shown again is given the keyboard by the window system while Qt's widgets keep no
    // active window, which the panel mends; the reader hears of the window only then.
    FloatingPanel panel(PanelWindowSystem::shared(), QStringLiteral("TallowMark"));
    QuickCardView &card = *new QuickCardView(m_images, props, {});
    panel.setContent(&card);
    const auto open = [&] {
        panel.makeKeyAndOrderFront(0);
        return waitAnswering([&] { return panel.isActiveWindow(); }, 10000);
    };
    ASSERT_TRUE(open());
    card.composer()->setFocus(Qt::OtherFocusReason);
    session().waitForQuiet(1500, 30000);

    session().mark();
    props.saveStatusMessage = QStringLiteral("Task added.");
    card.apply(props);
    EXPECT_TRUE(session().waitFor(QStringLiteral("Task added."), 30000)) << said();
    // The next save once this one is over, as a person's comes: Orca 51 drops an announcement that
    // follows another of the program's within a tenth of a second.
    session().waitForQuiet();
    props.saveStatusMessage = QStringLiteral("Note saved.");
    card.apply(props);
    EXPECT_TRUE(session().waitFor(QStringLiteral("Note saved."), 30000)) << said();
    session().waitForQuiet(2500, 20000);

    // Closed and opened again, as the card is between two uses.
    session().mark();
    panel.orderOut();
    ASSERT_TRUE(waitAnswering([&] { return !panel.isVisible(); }));
    ASSERT_TRUE(open());
    // A sentence after the opening: once it is said, what the opening brought has been said too.
    props.saveStatusMessage = QStringLiteral("Link saved.");
    card.apply(props);
    EXPECT_TRUE(session().waitFor(QStringLiteral("Link saved."), 30000)) << said();
    session().waitForQuiet(2500, 20000);
    EXPECT_EQ(session().count(QStringLiteral("Task added.")), 0) << said();
    EXPECT_EQ(session().count(QStringLiteral("Note saved.")), 0) << said();

    // Gone from the card, a sentence said is not met again in a review of it.
    props.saveStatusMessage.reset();
    card.apply(props);
    QStringList reviewed;
    for (int presses = 0; presses < 12; ++presses) {
        session().waitForQuiet();
        session().mark();
        if (!session().holdKeysUntilSaid(presses == 0 ? QStringLiteral("Insert+KP_Home") : QStringLiteral("KP_Page_Up"), 8000))
            break;
        session().waitForQuiet();
        reviewed += session().said();
    }
    const QString review = reviewed.join(QStringLiteral(" | "));
    EXPECT_TRUE(review.contains(QStringLiteral("Add a task"))) << review.toStdString();
    EXPECT_FALSE(review.contains(QStringLiteral("Link saved"))) << review.toStdString();
}


// A row says every state it paints beside its text: pinned, completed, shortened, an image that is
// not there. Pinned from its menu, the row is read again with its pin.
TEST_F(CardSpokenTest, ARowSaysEveryStateItPaints)
{
    QuickCardView::Props props;
    props.placeholder = QStringLiteral("Add a note");
    props.selectedTab = QuickCardTab::notes;
    props.now = utcDateTime(QDate(2025, 1, 1), QTime(10, 20));
    NoteRecord pinned = item(QStringLiteral("1"), NoteType::note, QStringLiteral("Measure the door frame"));
    pinned.pinned = true;
    NoteRecord done = item(QStringLiteral("2"), NoteType::task, QStringLiteral("Order the hinges"));
    done.completed = true;
    NoteRecord shortened = item(QStringLiteral("3"), NoteType::note, QStringLiteral("The whole story begins"));
    shortened.wholeContentBytes = 200000;
    NoteRecord image = item(QStringLiteral("4"), NoteType::media, QStringLiteral("Whiteboard"));
    NoteRecord note = item(QStringLiteral("5"), NoteType::note, QStringLiteral("Sand the shelf"));
    props.recentItems = {pinned, done, shortened, image, note};
    // The image's file is gone: the row draws its placeholder.
    AttachmentRecord gone;
    gone.noteId = image.id;
    gone.filePath = QStringLiteral("/nowhere/whiteboard.png");
    props.mediaAttachmentsByNoteID.insert(image.id, gone);
    QuickCardView::Callbacks callbacks;
    callbacks.onTogglePin = [&](const NoteRecord &toggled) {
        for (NoteRecord &each : props.recentItems) {
            if (each.id == toggled.id)
                each.pinned = !each.pinned;
        }
        card->apply(props);
    };
    QuickCardView view(m_images, props, callbacks);
    card = &view;
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    view.composer()->setFocus(Qt::OtherFocusReason);
    (void)m_images.image(QStringLiteral("/nowhere/whiteboard.png"));
    m_images.waitForLoads();

    // Down the rows: each row's text, then its facts with what it paints.
    ASSERT_NE(tabTo<OverlayItemRow>(), nullptr);
    const struct {
        const char *text;
        const char *facts;
    } rows[] = {{"Measure the door frame", "Pinned"}, {"Order the hinges", "Completed"},
                {"The whole story begins", "Shortened"}, {"Whiteboard", "No image"}, {"Sand the shelf", "Note"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        if (row.text != rows[0].text) {
            session().waitForQuiet();
            session().mark();
            press(Qt::Key_Down);
        }
        EXPECT_TRUE(session().waitFor(QString::fromUtf8(row.text), 20000)) << said();
        EXPECT_TRUE(session().waitFor(QString::fromUtf8(row.facts), 20000)) << said();
    }
    session().waitForQuiet();
    EXPECT_EQ(session().count(QStringLiteral("Pinned")), 0) << "the last row is not pinned: " << said();

    // Pin from the row's menu: back on the row, it is said pinned.
    session().waitForQuiet();
    session().mark();
    ASSERT_TRUE(ScreenReaderSession::pressKeys({QStringLiteral("Menu")}));
    auto *menu = static_cast<QMenu *>(nullptr);
    ASSERT_TRUE(waitAnswering([&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); }, 10000));
    for (int presses = 0; presses < 6 && !(menu->activeAction() && menu->activeAction()->text() == QStringLiteral("Pin"));
         ++presses) {
        QAction *before = menu->activeAction();
        ASSERT_TRUE(ScreenReaderSession::pressKeys({QStringLiteral("Down")}));
        (void)waitAnswering([&] { return menu->activeAction() != before; }, 10000);
    }
    ASSERT_TRUE(menu->activeAction() && menu->activeAction()->text() == QStringLiteral("Pin"));
    session().waitForQuiet();
    session().mark();
    ASSERT_TRUE(ScreenReaderSession::pressKeys({QStringLiteral("Return")}));
    ASSERT_TRUE(waitAnswering([&] { return view.rows().last()->props().item.pinned; }, 10000));
    EXPECT_TRUE(session().waitFor(QStringLiteral("Sand the shelf"), 20000)) << said();
    EXPECT_TRUE(session().waitFor(QStringLiteral("Pinned"), 20000)) << said();
}
