// The quick card, the expanded card and the image preview panel by keyboard alone: the real panels
// on the desktop, keys typed through the X server (xdotool), as a person without a mouse uses them.
#include "overlay/x11/DesktopCardFixture.h"
#include "support/MediaImageFixtures.h"
#include "support/XdoTool.h"
#include "views/CapsuleButton.h"
#include "views/ConfirmationSheet.h"
#include "views/ExpandedItemCard.h"
#include "views/ExpandedItemList.h"
#include "views/HeaderButtons.h"
#include "views/KeyboardNavigation.h"
#include "views/MediaPreviewPanelView.h"
#include "views/OverlayComposerField.h"
#include "views/OverlayItemRow.h"
#include "views/QuickCardSegmentedControl.h"
#include "views/SearchBar.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace tallowmark;

namespace {

class CardKeyboardX11Test : public DesktopCardTest {
protected:
    static void key(const QString &keys) { xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40"), keys}); }
    static QWidget *focus() { return QApplication::focusWidget(); }

    void openOn(const ResolvedContext &context)
    {
        // Stored before the card opens, so items can be added to it at once.
        store.contexts->getOrCreateContext(context);
        ASSERT_TRUE(controller->openOverlay(context, context, OverlayTriggerSource::globalShortcut, HotCorner::bottomRight));
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel()->isActiveWindow(); }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return root().quickCard().composer()->textView()->hasFocus(); }, 10000));
    }

    // One key, then the focus where it settles.
    QWidget *press(const QString &keys)
    {
        QWidget *before = focus();
        key(keys);
        // A key that moves nothing (the end of a list) leaves the focus where it was.
        (void)QTest::qWaitFor([&] { return focus() != before; }, 1000);
        return focus();
    }

    // Tab (or Shift+Tab) until the focus is back where it started: every stop on the way, each of
    // which must show the ring around what it focuses.
    QList<QWidget *> walk(const QString &keys, int most = 30)
    {
        QWidget *start = focus();
        QList<QWidget *> stops;
        for (int step = 0; step < most; ++step) {
            QWidget *reached = press(keys);
            if (!reached || reached == start)
                break;
            stops.append(reached);
            EXPECT_NE(KeyboardNavigation::focusRingTarget(), nullptr)
                << "no ring on " << reached->metaObject()->className();
        }
        return stops;
    }

    // Tabs (or Shift+Tabs) until the focus satisfies reached; false when a round did not find it.
    bool tabUntil(const std::function<bool(QWidget *)> &reached, const QString &keys = QStringLiteral("Tab"))
    {
        for (int step = 0; step < 30 && !reached(focus()); ++step)
            press(keys);
        return reached(focus());
    }

    NoteRecord addNote(const QString &text)
    {
        store.clock.advance(1);
        const NoteRecord item = store.notes->createNote(controller->databaseContext()->id, text, NoteType::note);
        controller->loadItemsForCurrentDatabaseContext(false);
        return item;
    }

    ResolvedContext editor = TemporaryStore::resolved(QStringLiteral("app:org.example.editor"), QStringLiteral("Editor"));
};

template <typename Widget>
bool holds(const QList<QWidget *> &stops, Widget *widget)
{
    return stops.contains(static_cast<QWidget *>(widget));
}

} // namespace

TEST_F(CardKeyboardX11Test, TabWalksEveryControlOfTheQuickCardAndKeysActOnTheList)
{
    openOn(editor);
    addNote(QStringLiteral("first note"));
    addNote(QStringLiteral("second note"));
    QuickCardView &card = root().quickCard();
    ASSERT_TRUE(QTest::qWaitFor([&] { return card.rows().size() == 2; }, 10000));
    QWidget *note = card.composer()->textView();

    // Tab leaves the note field untouched and walks the card, back to the note field.
    const QList<QWidget *> forward = walk(QStringLiteral("Tab"));
    EXPECT_TRUE(card.composer()->textView()->toPlainText().isEmpty()) << "Tab typed into the note";
    EXPECT_EQ(focus(), note);
    EXPECT_EQ(KeyboardNavigation::focusRingTarget(), card.composer()) << "the ring goes round the field";
    for (QWidget *control : {static_cast<QWidget *>(card.tabControl()), static_cast<QWidget *>(card.showAllButton()),
                             static_cast<QWidget *>(card.optionsMenu()), static_cast<QWidget *>(card.closeButton()),
                             static_cast<QWidget *>(card.rows().first())})
        EXPECT_TRUE(holds(forward, control)) << control->metaObject()->className();
    EXPECT_FALSE(holds(forward, card.rows().last())) << "the list is one stop";
    // Shift+Tab walks the same stops backwards.
    QList<QWidget *> backward = walk(QStringLiteral("shift+Tab"));
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, forward);

    // Ctrl+Tab types the tab character that Tab no longer does.
    key(QStringLiteral("ctrl+Tab"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return card.composer()->textView()->toPlainText() == QStringLiteral("\t"); }));
    key(QStringLiteral("BackSpace"));

    // The tabs: arrows choose the tab.
    ASSERT_TRUE(tabUntil([&](QWidget *widget) { return widget == card.tabControl(); }));
    key(QStringLiteral("Right"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller->quickCardTab() == QuickCardTab::links; }));
    key(QStringLiteral("Left"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller->quickCardTab() == QuickCardTab::notes; }));

    // The list: arrows move between the rows, the ring follows, Delete asks before archiving.
    ASSERT_TRUE(tabUntil([](QWidget *widget) { return qobject_cast<OverlayItemRow *>(widget); }));
    ASSERT_EQ(focus(), card.rows().first());
    EXPECT_EQ(KeyboardNavigation::focusRingTarget(), card.rows().first());
    EXPECT_EQ(press(QStringLiteral("Down")), card.rows().last());
    EXPECT_EQ(KeyboardNavigation::focusRingTarget(), card.rows().last());
    EXPECT_EQ(press(QStringLiteral("Up")), card.rows().first());
    key(QStringLiteral("Delete"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ConfirmationSheet::openOn(panel()) != nullptr; }));
    key(QStringLiteral("Escape"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ConfirmationSheet::openOn(panel()) == nullptr; }));
    EXPECT_TRUE(panel()->isVisible()) << "Escape answered the question, the card stays";
    EXPECT_EQ(card.rows().size(), 2);
    key(QStringLiteral("Delete"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ConfirmationSheet::openOn(panel()) != nullptr; }));
    key(QStringLiteral("Return"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return card.rows().size() == 1; }, 10000));
    EXPECT_EQ(card.rows().first()->props().item.content, QStringLiteral("first note"));

    // Return on a note opens it in the note field for editing.
    ASSERT_TRUE(tabUntil([](QWidget *widget) { return qobject_cast<OverlayItemRow *>(widget); }));
    key(QStringLiteral("Return"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller->draftNote() == QStringLiteral("first note"); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return focus() == card.composer()->textView(); }));

    // Return on Close closes the card.
    ASSERT_TRUE(tabUntil([&](QWidget *widget) { return widget == card.closeButton(); }, QStringLiteral("shift+Tab")));
    key(QStringLiteral("Return"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel()->isVisible(); }, 10000));
}

TEST_F(CardKeyboardX11Test, TabWalksTheExpandedCardAndKeysActOnItsCards)
{
    openOn(editor);
    addNote(QStringLiteral("older note"));
    addNote(QStringLiteral("newer note"));
    key(QStringLiteral("ctrl+o"));
    ExpandedContextView &expanded = root().expandedView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return expanded.isVisible() && expanded.itemList()->cards().size() == 2; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return expanded.composer()->textView()->hasFocus(); }, 10000));

    const QList<QWidget *> forward = walk(QStringLiteral("Tab"));
    for (QWidget *control :
         {static_cast<QWidget *>(expanded.openDashboardButton()), static_cast<QWidget *>(expanded.collapseButton()),
          static_cast<QWidget *>(expanded.closeButton()), static_cast<QWidget *>(expanded.searchBar()->field()),
          static_cast<QWidget *>(expanded.itemList()->cards().first())})
        EXPECT_TRUE(holds(forward, control)) << control->metaObject()->className();
    EXPECT_FALSE(holds(forward, expanded.itemList()->cards().last())) << "the list is one stop";
    QList<QWidget *> backward = walk(QStringLiteral("shift+Tab"));
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, forward);

    ASSERT_TRUE(tabUntil([](QWidget *widget) { return qobject_cast<ExpandedItemCard *>(widget); }));
    const QList<ExpandedItemCard *> cards = expanded.itemList()->cards();
    ASSERT_EQ(focus(), cards.first());
    EXPECT_EQ(press(QStringLiteral("Down")), cards.last());
    EXPECT_EQ(KeyboardNavigation::focusRingTarget(), cards.last());
    const QString lastId = cards.last()->props().item.id;

    // Delete asks, Return answers yes: the item is gone from the store.
    key(QStringLiteral("Delete"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ConfirmationSheet::openOn(panel()) != nullptr; }));
    key(QStringLiteral("Return"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return expanded.itemList()->cards().size() == 1; }, 10000));
    EXPECT_FALSE(store.notes->updateNote(lastId, QStringLiteral("probe")).has_value()) << "deleted, not archived";

    // Return on a card edits it inline.
    ASSERT_TRUE(tabUntil([](QWidget *widget) { return qobject_cast<ExpandedItemCard *>(widget); }));
    key(QStringLiteral("Return"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller->activeInlineEditingItemID().has_value(); }, 10000));
}

TEST_F(CardKeyboardX11Test, ThePreviewPanelIsWalkedByTabAndClosedByReturn)
{
    openOn(editor);
    const QString folder = store.applicationSupportBase() + QStringLiteral("/TallowMark/Attachments");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/shot.png");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(MediaImageFixtures::encoded(MediaImageFixtures::twoColourImage({40, 30}, Qt::red, Qt::blue), "png"));
    file.close();
    const QString contextId = controller->databaseContext()->id;
    const NoteRecord image = store.notes->createMedia(contextId, QStringLiteral("whiteboard"));
    store.attachments->createAttachment(image.id, contextId, path, std::nullopt, QStringLiteral("image/png"), 40, 30, 100);
    controller->loadItemsForCurrentDatabaseContext(false);

    controller->openMediaPreviewFromView(image);
    QWidget *preview = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        preview = QApplication::activeWindow();
        return preview && preview != panel() && preview->findChild<MediaPreviewPanelView *>();
    }, 10000));
    auto *view = preview->findChild<MediaPreviewPanelView *>();
    // Every button is a stop, in order, with the ring.
    QStringList reached;
    for (int step = 0; step < 8 && reached.size() < 4; ++step) {
        auto *button = qobject_cast<CapsuleButton *>(press(QStringLiteral("Tab")));
        if (!button)
            continue;
        if (!reached.contains(button->props().text))
            reached.append(button->props().text);
        EXPECT_EQ(KeyboardNavigation::focusRingTarget(), button);
    }
    QStringList titles;
    for (CapsuleButton *button : view->actionButtons())
        titles.append(button->props().text);
    EXPECT_EQ(reached, titles);

    ASSERT_TRUE(tabUntil([](QWidget *widget) {
        auto *button = qobject_cast<CapsuleButton *>(widget);
        return button && button->props().text == QStringLiteral("Close");
    }));
    key(QStringLiteral("Return"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !preview->isVisible(); }, 10000));
    EXPECT_TRUE(panel()->isVisible()) << "the card stays";
}
