// The states a screen reader reads on the card, and where the keyboard goes when a row it is on goes.
#include "views/ViewTestSupport.h"

#include "core/UtcDateTime.h"
#include "views/AccessibleControls.h"
#include "views/CapsuleButton.h"
#include "views/ConfirmationSheet.h"
#include "views/ExpandedItemCard.h"
#include "views/ImageCache.h"
#include "views/ItemRowText.h"
#include "views/KeyboardNavigation.h"
#include "views/OverlayComposerField.h"
#include "views/OverlayItemRow.h"
#include "views/QuickCardSegmentedControl.h"
#include "views/QuickCardView.h"
#include "views/StatusLine.h"
#include "views/ToggleSwitch.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace tallowmark;

namespace {

// What a screen reader reads of the card's controls, asked as the accessibility bridge asks. (The
// events that tell a change are heard by the screenreader tests, where a reader listens: without
// one, Qt sends none.)
class ExposedStatesTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        KeyboardNavigation::install();
        AccessibleControls::install();
    }

    ImageCache m_images;
};

QuickCardView::Props cardWithTasks(QList<NoteRecord> items)
{
    QuickCardView::Props props;
    props.placeholder = QStringLiteral("Add a task");
    props.selectedTab = QuickCardTab::tasks;
    props.recentItems = std::move(items);
    props.now = utcDateTime(QDate(2025, 1, 1), QTime(10, 5));
    return props;
}

} // namespace

TEST_F(ExposedStatesTest, TheTabShownIsSelectedAndFocusedWhileItsSwitcherHasTheFocus)
{
    QWidget window;
    auto *before = new QPushButton(QStringLiteral("Before"), &window);
    auto *tabs = new QuickCardSegmentedControl({QuickCardTab::notes, true}, {}, &window);
    tabs->move(0, 40);
    window.resize(400, 120);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus(Qt::OtherFocusReason);
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(tabs);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->role(), QAccessible::PageTabList);
    EXPECT_EQ(list->focusChild(), nullptr) << "no tab has the focus while the switcher has not";

    KeyboardNavigation::focusByKeyboard(tabs);
    ASSERT_TRUE(tabs->hasFocus());
    EXPECT_EQ(list->focusChild(), list->child(0));
    EXPECT_TRUE(list->child(0)->state().focused);
    EXPECT_TRUE(list->child(0)->state().selected);
    EXPECT_TRUE(list->child(0)->state().focusable);

    tabs->apply({QuickCardTab::links, true});
    EXPECT_EQ(list->focusChild(), list->child(1));
    EXPECT_EQ(list->child(1)->text(QAccessible::Name), QStringLiteral("Links"));
    EXPECT_TRUE(list->child(1)->state().selected);
    EXPECT_TRUE(list->child(1)->state().focused);
    EXPECT_FALSE(list->child(0)->state().selected);
    EXPECT_FALSE(list->child(0)->state().focused);
}

TEST_F(ExposedStatesTest, ATaskRowIsCheckedWhenDoneAndSaysWhenItTurns)
{
    NoteRecord task = item(QStringLiteral("1"), NoteType::task, QStringLiteral("Buy milk"));
    NoteRecord note = item(QStringLiteral("2"), NoteType::note, QStringLiteral("A thought"));
    OverlayItemRow row(m_images, {task, std::nullopt, utcDateTime(QDate(2025, 1, 1), QTime(10, 5))}, {});
    OverlayItemRow noteRow(m_images, {note, std::nullopt, {}}, {});
    QAccessibleInterface *described = QAccessible::queryAccessibleInterface(&row);
    ASSERT_NE(described, nullptr);
    EXPECT_EQ(described->role(), QAccessible::CheckBox);
    EXPECT_TRUE(described->state().checkable);
    EXPECT_FALSE(described->state().checked);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(&noteRow)->state().checkable) << "only a task is done or open";
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&noteRow)->role(), QAccessible::ListItem);

    task.completed = true;
    row.apply({task, std::nullopt, utcDateTime(QDate(2025, 1, 1), QTime(10, 5))});
    EXPECT_TRUE(described->state().checked);
    EXPECT_EQ(described->text(QAccessible::Name), QStringLiteral("Buy milk"));
    EXPECT_TRUE(described->text(QAccessible::Description).contains(QStringLiteral("5 min. ago")))
        << described->text(QAccessible::Description).toStdString();
}

TEST_F(ExposedStatesTest, ARowsAgeIsTheAgeWhenAsked)
{
    NoteRecord task = item(QStringLiteral("1"), NoteType::task, QStringLiteral("Buy milk"));
    task.updatedAt = QDateTime::currentDateTimeUtc().addSecs(-1);
    OverlayItemRow row(m_images, {task, std::nullopt, QDateTime::currentDateTimeUtc()}, {});
    // The row was told its moment a while ago and nothing drew it since.
    const QDateTime given = row.nowForReader();
    EXPECT_TRUE(QTest::qWaitFor([&] { return given.msecsTo(row.nowForReader()) >= 1000; }, 5000));
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
TEST_F(ExposedStatesTest, AStatusSentenceShowsAsANotificationOfTheWindow)
{
    QWidget window;
    StatusLine status({std::nullopt, {}}, &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    status.apply({QStringLiteral("Saved as task"), {}});
    auto *announcer = window.findChild<QWidget *>(QStringLiteral("Announcer"), Qt::FindDirectChildrenOnly);
    ASSERT_NE(announcer, nullptr);
    QAccessibleInterface *described = QAccessible::queryAccessibleInterface(announcer);
    EXPECT_EQ(described->role(), QAccessible::Notification);
    EXPECT_EQ(described->text(QAccessible::Name), QStringLiteral("Saved as task"));
    EXPECT_TRUE(announcer->isVisible());
    EXPECT_FALSE(described->state().focusable);
    EXPECT_EQ(announcer->focusPolicy(), Qt::NoFocus) << "never in the Tab chain";
    // A sentence right after another shows on a notification of its own: the first keeps its
    // words until a reader has read them.
    status.apply({QStringLiteral("Couldn't save. Try again."), {}});
    const QList<QWidget *> announcers = window.findChildren<QWidget *>(QStringLiteral("Announcer"));
    QStringList shown;
    for (QWidget *each : announcers)
        shown.append(QAccessible::queryAccessibleInterface(each)->text(QAccessible::Name));
    shown.sort();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Couldn't save. Try again."), QStringLiteral("Saved as task")}));
    EXPECT_LE(announcers.size(), 3) << "a few per window, used in turn";
    for (int more = 0; more < 5; ++more)
        status.apply({QStringLiteral("Saved %1").arg(more), {}});
    EXPECT_LE(window.findChildren<QWidget *>(QStringLiteral("Announcer")).size(), 3);
}

// Told once: a window shown again does not show its last sentence again.
TEST_F(ExposedStatesTest, ASentenceIsNotShownAgainWhenItsWindowOpensAgain)
{
    QWidget window;
    StatusLine status({std::nullopt, {}}, &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    status.apply({QStringLiteral("Task added."), {}});
    auto *announcer = window.findChild<QWidget *>(QStringLiteral("Announcer"), Qt::FindDirectChildrenOnly);
    ASSERT_NE(announcer, nullptr);
    ASSERT_TRUE(announcer->isVisible());
    window.hide();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (QWidget *each : window.findChildren<QWidget *>(QStringLiteral("Announcer")))
        EXPECT_FALSE(each->isVisible()) << QAccessible::queryAccessibleInterface(each)->text(QAccessible::Name).toStdString();
    // A new sentence is told as ever.
    status.apply({QStringLiteral("Saved as note"), {}});
    EXPECT_TRUE(std::ranges::any_of(window.findChildren<QWidget *>(QStringLiteral("Announcer")), [](QWidget *each) {
        return each->isVisible() && QAccessible::queryAccessibleInterface(each)->text(QAccessible::Name) == QStringLiteral("Saved as note");
    }));
}
#endif

TEST_F(ExposedStatesTest, ASwitchIsACheckBoxCheckedWhileOn)
{
    ToggleSwitch toggle({false, true}, {});
    QAccessibleInterface *described = QAccessible::queryAccessibleInterface(&toggle);
    EXPECT_EQ(described->role(), QAccessible::CheckBox);
    EXPECT_FALSE(described->state().checked);
    toggle.apply({true, true});
    EXPECT_TRUE(described->state().checked);
}

TEST_F(ExposedStatesTest, AChoiceIsARadioButtonCheckedWhileItHolds)
{
    // Painted capsules, as the choices are (a stock push button is described by Qt's own widgets).
    CapsuleButton::Props props;
    props.text = QStringLiteral("System");
    CapsuleButton system(props, {});
    props.text = QStringLiteral("Dark");
    CapsuleButton dark(props, {});
    AccessibleControls::markChoice(&system, true);
    AccessibleControls::markChoice(&dark, false);
    QAccessibleInterface *described = QAccessible::queryAccessibleInterface(&dark);
    EXPECT_EQ(described->role(), QAccessible::RadioButton);
    EXPECT_EQ(described->text(QAccessible::Name), QStringLiteral("Dark"));
    EXPECT_TRUE(described->state().checkable);
    EXPECT_FALSE(described->state().checked);

    AccessibleControls::markChoice(&system, false);
    AccessibleControls::markChoice(&dark, true);
    EXPECT_TRUE(described->state().checked);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(&system)->state().checked);
}

TEST_F(ExposedStatesTest, TheQuestionIsAnAlertNamedByIt)
{
    QWidget window;
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ConfirmationSheet *sheet = ConfirmationSheet::ask(&window, {QStringLiteral("Archive this task?"), QStringLiteral("Buy milk"),
                                                                QStringLiteral("Archive")},
                                                      {});
    ASSERT_NE(sheet, nullptr);
    QAccessibleInterface *described = QAccessible::queryAccessibleInterface(sheet);
    EXPECT_EQ(described->role(), QAccessible::AlertMessage);
    EXPECT_EQ(described->text(QAccessible::Name), QStringLiteral("Archive this task?"));
    EXPECT_EQ(described->text(QAccessible::Description), QStringLiteral("Buy milk"));
    sheet->cancelButton().click();
}

TEST_F(ExposedStatesTest, AnExpandedCardsPaintedButtonsArePushButtonsAfterItsText)
{
    struct Case {
        NoteType type;
        bool pinned;
        QStringList buttons;
    };
    const Case cases[] = {
        {NoteType::note, false, {QStringLiteral("Edit"), QStringLiteral("Pin")}},
        {NoteType::task, true, {QStringLiteral("Complete"), QStringLiteral("Edit"), QStringLiteral("Unpin")}},
        {NoteType::link, false, {QStringLiteral("Open"), QStringLiteral("Copy"), QStringLiteral("Edit"), QStringLiteral("Pin")}},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(ItemRowText::kindWord(each.type).toStdString());
        NoteRecord record = item(QStringLiteral("1"), each.type,
                                 each.type == NoteType::link ? QStringLiteral("https://example.org/a") : QStringLiteral("Sand the shelf"));
        record.pinned = each.pinned;
        QStringList pressed;
        ExpandedItemCard::Callbacks callbacks;
        callbacks.onSelect = [&] { pressed.append(QStringLiteral("select")); };
        callbacks.onTogglePin = [&] { pressed.append(QStringLiteral("pin")); };
        callbacks.onToggleTask = [&] { pressed.append(QStringLiteral("task")); };
        ExpandedItemCard card(m_images, {record, std::nullopt, false, {}}, callbacks);
        card.resize(420, card.heightForWidth(420));
        card.show();
        QAccessibleInterface *described = QAccessible::queryAccessibleInterface(&card);
        ASSERT_NE(described, nullptr);
        // Its text, its buttons, then the options menu, each a child the card names as its own.
        ASSERT_EQ(described->childCount(), each.buttons.size() + 2);
        for (int index = 0; index < described->childCount(); ++index) {
            QAccessibleInterface *part = described->child(index);
            ASSERT_NE(part, nullptr);
            EXPECT_EQ(described->indexOfChild(part), index);
            EXPECT_EQ(part->parent(), described);
            EXPECT_FALSE(part->state().invisible);
            EXPECT_TRUE(card.rect().translated(card.mapToGlobal(QPoint())).contains(part->rect())) << index;
            EXPECT_EQ(described->childAt(part->rect().center().x(), part->rect().center().y()), part);
            if (index == 0) {
                EXPECT_EQ(part->role(), QAccessible::StaticText);
                EXPECT_TRUE(part->text(QAccessible::Name).startsWith(ItemRowText::primaryText(record)));
                EXPECT_EQ(part->actionInterface(), nullptr);
                continue;
            }
            ASSERT_NE(part->actionInterface(), nullptr);
            if (index == described->childCount() - 1) {
                EXPECT_EQ(part->role(), QAccessible::ButtonMenu);
                EXPECT_EQ(part->text(QAccessible::Name), QStringLiteral("Options"));
            } else {
                EXPECT_EQ(part->role(), QAccessible::Button);
                EXPECT_EQ(part->text(QAccessible::Name), each.buttons[index - 1]);
                EXPECT_EQ(part->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
            }
        }
        // Pressed as a click on them presses them.
        const auto pressNamed = [&](const QString &name) {
            for (int index = 0; index < described->childCount(); ++index) {
                if (described->child(index)->text(QAccessible::Name) == name)
                    described->child(index)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            }
        };
        pressNamed(QStringLiteral("Edit"));
        pressNamed(each.pinned ? QStringLiteral("Unpin") : QStringLiteral("Pin"));
        EXPECT_EQ(pressed, (QStringList{QStringLiteral("select"), QStringLiteral("pin")}));
        // While the card edits, its editor stands where the buttons were.
        card.apply({record, std::nullopt, true, {}});
        for (int index = 0; index < described->childCount(); ++index)
            EXPECT_TRUE(described->child(index)->object() != nullptr) << "only widgets: " << index;
    }

    // Right to left each part is where the card draws it: the options menu at the left end.
    ExpandedItemCard mirrored(m_images, {item(QStringLiteral("2"), NoteType::note, QStringLiteral("Oil the hinge")), std::nullopt, false, {}},
                              {});
    mirrored.setLayoutDirection(Qt::RightToLeft);
    mirrored.resize(420, mirrored.heightForWidth(420));
    mirrored.show();
    QAccessibleInterface *described = QAccessible::queryAccessibleInterface(&mirrored);
    ASSERT_NE(described, nullptr);
    QAccessibleInterface *menu = described->child(described->childCount() - 1);
    ASSERT_NE(menu, nullptr);
    EXPECT_LT(menu->rect().center().x(), mirrored.mapToGlobal(mirrored.rect().center()).x());
    EXPECT_EQ(described->childAt(menu->rect().center().x(), menu->rect().center().y()), menu);
}

// While a reader listens, Qt 6.11 tells it of each interface deleted, and its bridge asks the
// interface whether it is valid; the card's interface deletes its painted parts as the card is taken
// down, when the card's own members are gone. Asked then, a part reads nothing of the card (the
// sanitizers fail a read of it). Qt 6.4 tells nothing there.
TEST_F(ExposedStatesTest, AnExpandedCardsPartsAreToldGoneWithTheCardAndReadNothingOfIt)
{
    QAccessible::setActive(true);
    static int toldGone = 0;
    static int validWhenGone = 0;
    toldGone = validWhenGone = 0;
    // Asks what Qt's AT-SPI bridge asks of an interface it is told is gone.
    const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
        if (event->type() != QAccessible::ObjectDestroyed)
            return;
        ++toldGone;
        if (QAccessibleInterface *gone = event->accessibleInterface(); gone && gone->isValid()) {
            ++validWhenGone;
            (void)gone->text(QAccessible::Name);
        }
    });
    const auto quiet = qScopeGuard([before] {
        QAccessible::installUpdateHandler(before);
        QAccessible::setActive(false);
    });
    {
        ExpandedItemCard card(m_images, {item(QStringLiteral("1"), NoteType::task, QStringLiteral("Sand the shelf")), std::nullopt, false, {}}, {});
        card.resize(420, card.heightForWidth(420));
        card.show();
        QAccessibleInterface *described = QAccessible::queryAccessibleInterface(&card);
        ASSERT_NE(described, nullptr);
        // Its text, Complete, Edit, Pin and Options, each registered as the reader meets it.
        ASSERT_EQ(described->childCount(), 5);
        for (int index = 0; index < described->childCount(); ++index)
            ASSERT_NE(described->child(index), nullptr);
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 11, 0)
    EXPECT_GE(toldGone, 6) << "the card and its five parts";
#endif
    EXPECT_EQ(validWhenGone, 0);
}

TEST_F(ExposedStatesTest, ADecorativePictureHidesWhatItIsMadeOf)
{
    QWidget picture;
    QuickCardSegmentedControl tabs({QuickCardTab::notes, false}, {}, &picture);
    AccessibleControls::markDecorative(&picture);
    QAccessibleInterface *described = QAccessible::queryAccessibleInterface(&picture);
    EXPECT_EQ(described->childCount(), 0);
    EXPECT_TRUE(described->state().invisible);
}

TEST_F(ExposedStatesTest, AFocusedRowThatGoesHandsTheFocusOnWithTheRing)
{
    const QList<NoteRecord> items{item(QStringLiteral("1"), NoteType::task, QStringLiteral("One")),
                                  item(QStringLiteral("2"), NoteType::task, QStringLiteral("Two")),
                                  item(QStringLiteral("3"), NoteType::task, QStringLiteral("Three"))};
    QuickCardView card(m_images, cardWithTasks(items), {});
    card.show();
    card.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
    const auto rowNamed = [&card](const QString &text) -> OverlayItemRow * {
        for (OverlayItemRow *row : card.rows()) {
            if (row->props().item.content == text)
                return row;
        }
        return nullptr;
    };
    const auto keep = [&](QList<int> indexes) {
        QList<NoteRecord> kept;
        for (const int index : indexes)
            kept.append(items[index]);
        card.apply(cardWithTasks(kept));
    };

    const struct {
        const char *name;
        QList<int> before;
        int focused;
        QList<int> after;
        const char *expected; // nullptr: the composer
    } cases[] = {
        {"the middle row goes: the next", {0, 1, 2}, 1, {0, 2}, "Three"},
        {"the last row goes: the one before", {0, 1, 2}, 2, {0, 1}, "Two"},
        {"the first row goes: the next", {0, 1, 2}, 0, {1, 2}, "Two"},
        {"the only row goes: the composer", {1}, 1, {}, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        keep(c.before);
        // New rows in view show once the event loop has turned, as they do on screen (rows out of
        // view stay hidden until scrolled or moved to).
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const QRect view(-card.list()->widget()->pos(), card.list()->viewport()->size());
            return std::ranges::all_of(card.rows(), [&view](const OverlayItemRow *row) {
                return row->isVisible() || !row->geometry().intersects(view);
            });
        }));
        OverlayItemRow *focused = rowNamed(items[c.focused].content);
        ASSERT_NE(focused, nullptr);
        KeyboardNavigation::focusByKeyboard(focused);
        ASSERT_TRUE(focused->hasFocus());
        ASSERT_EQ(KeyboardNavigation::focusRingTarget(), focused);
        keep(c.after);
        QWidget *expected = c.expected ? static_cast<QWidget *>(rowNamed(QString::fromUtf8(c.expected)))
                                       : QApplication::focusWidget();
        ASSERT_NE(expected, nullptr);
        if (c.expected) {
            EXPECT_EQ(QApplication::focusWidget(), expected);
        } else {
            // The composer's own editor, where typing lands, named by what it asks for.
            EXPECT_EQ(QApplication::focusWidget(), card.composer()->textView());
            EXPECT_EQ(QAccessible::queryAccessibleInterface(QApplication::focusWidget())->text(QAccessible::Name),
                      QStringLiteral("Add a task"));
            EXPECT_TRUE(card.rows().isEmpty());
        }
        EXPECT_NE(KeyboardNavigation::focusRingTarget(), nullptr) << "the ring came along";
    }
}
