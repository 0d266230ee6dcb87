#include "views/ViewTestSupport.h"

#include "views/BrandViews.h"
#include "views/ConfirmationSheet.h"
#include "views/KeyboardNavigation.h"
#include "views/PlainTextEditor.h"
#include "views/RowListKeys.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

using namespace tallowmark;

namespace {

// A window as ours are built: plain widgets, painted buttons, one of them the default.
class KeyboardAndSheetTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        KeyboardNavigation::install();
        window = std::make_unique<QWidget>();
        window->resize(520, 380);
        auto *column = new QVBoxLayout(window.get());
        field = new QLineEdit(window.get());
        other = new OnboardingSecondaryButton(QStringLiteral("Other"), window.get());
        primary = new OnboardingPrimaryButton(QStringLiteral("Continue"), window.get());
        KeyboardNavigation::markDefault(primary);
        for (QWidget *widget : {static_cast<QWidget *>(field), static_cast<QWidget *>(other),
                                static_cast<QWidget *>(primary)})
            column->addWidget(widget);
        QObject::connect(other, &QAbstractButton::clicked, [this] { presses.append(QStringLiteral("other")); });
        QObject::connect(primary, &QAbstractButton::clicked, [this] { presses.append(QStringLiteral("continue")); });
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Where the desktop sends a key: the focused control, else the window.
    void type(Qt::Key key)
    {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == window.get() ? focus : window.get(), key);
    }

    std::unique_ptr<QWidget> window;
    QLineEdit *field = nullptr;
    OnboardingSecondaryButton *other = nullptr;
    OnboardingPrimaryButton *primary = nullptr;
    QStringList presses;
};

} // namespace

TEST_F(KeyboardAndSheetTest, ReturnPressesTheFocusedButtonElseTheDefault)
{
    const struct {
        const char *name;
        std::function<void()> focus;
        QString pressed;
    } cases[] = {
        {"nothing focused", [this] { window->setFocus(); }, QStringLiteral("continue")},
        {"a text field that lets Return pass", [this] { field->setFocus(); }, QStringLiteral("continue")},
        {"another button", [this] { other->setFocus(); }, QStringLiteral("other")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        presses.clear();
        c.focus();
        type(Qt::Key_Return);
        EXPECT_EQ(presses, QStringList{c.pressed});
    }

    // A disabled default is never pressed.
    presses.clear();
    primary->setEnabled(false);
    field->setFocus();
    type(Qt::Key_Enter);
    EXPECT_TRUE(presses.isEmpty());
}

TEST_F(KeyboardAndSheetTest, TheRingFollowsKeyboardFocusAndGoesOnAClick)
{
    field->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(KeyboardNavigation::focusRingTarget(), nullptr) << "no ring for focus the keyboard did not move";
    type(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), other);
    ASSERT_EQ(KeyboardNavigation::focusRingTarget(), other);
    auto *ring = window->findChild<QWidget *>(QStringLiteral("FocusRing"));
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->geometry().contains(other->geometry())) << "around the control, a little outside it";
    EXPECT_TRUE(ring->testAttribute(Qt::WA_TransparentForMouseEvents));

    type(Qt::Key_Tab);
    EXPECT_EQ(KeyboardNavigation::focusRingTarget(), primary);
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_EQ(KeyboardNavigation::focusRingTarget(), nullptr);
}

TEST_F(KeyboardAndSheetTest, ASheetAsksInsideTheWindowAndAnswersOnce)
{
    struct Case {
        const char *name;
        std::function<void(ConfirmationSheet &)> answer;
        bool accepted;
    };
    const Case cases[] = {
        {"Return takes the default", [this](ConfirmationSheet &) { type(Qt::Key_Return); }, true},
        {"Escape cancels", [this](ConfirmationSheet &) { type(Qt::Key_Escape); }, false},
        {"Tab then Return takes Cancel",
         [this](ConfirmationSheet &) {
             type(Qt::Key_Tab);
             type(Qt::Key_Return);
         },
         false},
        {"the Turn On button", [](ConfirmationSheet &sheet) { QTest::mouseClick(&sheet.acceptButton(), Qt::LeftButton); },
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        presses.clear();
        QList<bool> answers;
        ConfirmationSheet *sheet = ConfirmationSheet::ask(
            window.get(), {QStringLiteral("Turn on website notes?"), QStringLiteral("Why."), QStringLiteral("Turn On")},
            [&answers](bool yes) { answers.append(yes); });
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->parentWidget(), window.get());
        EXPECT_EQ(sheet->geometry(), window->rect()) << "it covers the whole window";
        EXPECT_EQ(ConfirmationSheet::openOn(window.get()), sheet);
        EXPECT_EQ(QApplication::focusWidget(), &sheet->acceptButton());
        c.answer(*sheet);
        EXPECT_EQ(answers, QList<bool>{c.accepted});
        EXPECT_TRUE(presses.isEmpty()) << "keys never reach the page under the sheet";
        EXPECT_EQ(ConfirmationSheet::openOn(window.get()), nullptr);
        QApplication::processEvents();
    }
}

TEST_F(KeyboardAndSheetTest, TheSheetKeepsTabAndClicksToItselfAndFollowsTheWindow)
{
    QList<bool> answers;
    ConfirmationSheet *sheet = ConfirmationSheet::ask(
        window.get(), {QStringLiteral("Turn on website notes?"), QStringLiteral("Why."), QStringLiteral("Turn On")},
        [&answers](bool yes) { answers.append(yes); });
    ASSERT_NE(sheet, nullptr);
    for (int tabs = 0; tabs < 5; ++tabs) {
        type(Qt::Key_Tab);
        EXPECT_TRUE(sheet->isAncestorOf(QApplication::focusWidget())) << "tab " << tabs;
    }
    QWidget *hit = window->childAt(primary->geometry().center());
    EXPECT_TRUE(hit == sheet || sheet->isAncestorOf(hit)) << "the cover takes the clicks meant for the page";

    window->resize(700, 500);
    QApplication::processEvents();
    EXPECT_EQ(sheet->geometry(), window->rect());
    EXPECT_TRUE(sheet->rect().contains(sheet->cardGeometry()));
    EXPECT_EQ(sheet->cardGeometry().center().x(), sheet->rect().center().x());

    // A second question answers the first with no.
    ConfirmationSheet::ask(window.get(), {QStringLiteral("Again?"), {}, QStringLiteral("Turn On")}, [](bool) {});
    EXPECT_EQ(answers, QList<bool>{false});
    EXPECT_EQ(ConfirmationSheet::openOn(window.get())->props().question, QStringLiteral("Again?"));

    // No window: the answer is no, at once.
    answers.clear();
    EXPECT_EQ(ConfirmationSheet::ask(nullptr, {}, [&answers](bool yes) { answers.append(yes); }), nullptr);
    EXPECT_EQ(answers, QList<bool>{false});
}

TEST_F(KeyboardAndSheetTest, TheRingGoesRoundAFieldsFrameAndNoParentCutsIt)
{
    // A field as the card builds it: an editor filling a rounded frame, in a box exactly as tall.
    auto *box = new QWidget(window.get());
    auto *frame = new QWidget(box);
    auto *editor = new PlainTextEditor(13, frame);
    KeyboardNavigation::markRingFrame(frame);
    (new QVBoxLayout(frame))->setContentsMargins(0, 0, 0, 0);
    frame->layout()->addWidget(editor);
    (new QVBoxLayout(box))->setContentsMargins(0, 0, 0, 0);
    box->layout()->addWidget(frame);
    static_cast<QVBoxLayout *>(window->layout())->insertWidget(1, box);
    QApplication::processEvents();

    // Made last, the box comes after the last button in the Tab order.
    primary->setFocus(Qt::OtherFocusReason);
    type(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), editor);
    EXPECT_EQ(KeyboardNavigation::focusRingTarget(), frame);
    auto *ring = window->findChild<QWidget *>(QStringLiteral("FocusRing"));
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->parentWidget(), window.get()) << "in the window, not in the box sized to the field";
    const QRect frameInWindow(frame->mapTo(window.get(), QPoint(0, 0)), frame->size());
    EXPECT_TRUE(ring->geometry().contains(frameInWindow.adjusted(-2, -2, 2, 2)));

    // Tab leaves the editor without typing; Ctrl+Tab types the tab character.
    type(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_TRUE(editor->toPlainText().isEmpty());
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("\t"));
}

TEST_F(KeyboardAndSheetTest, ARowListIsOneTabStopAndArrowsMoveBetweenItsRows)
{
    auto *area = new QScrollArea(window.get());
    auto *content = new QWidget;
    auto *rows = new QVBoxLayout(content);
    QList<QWidget *> made;
    for (int index = 0; index < 3; ++index) {
        auto *row = new QWidget(content);
        row->setFixedHeight(40);
        rows->addWidget(row);
        made.append(row);
    }
    area->setWidget(content);
    area->setWidgetResizable(true);
    static_cast<QVBoxLayout *>(window->layout())->insertWidget(1, area);
    RowListKeys keys(*area, [&made] { return made; });
    keys.refresh();
    QApplication::processEvents();

    // Made last, the list comes after the last button in the Tab order; its rows, made later
    // still, stand where it stands.
    primary->setFocus(Qt::OtherFocusReason);
    type(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), made[0]) << "the list's stop comes where the list stands";
    type(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), made[1]);
    EXPECT_EQ(KeyboardNavigation::focusRingTarget(), made[1]) << "the ring follows the arrows";
    type(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), field) << "one stop: Tab leaves the list";
    type(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), made[1]) << "back to the row last visited";

    const struct {
        int key, index, expected;
    } cases[] = {
        {Qt::Key_Up, 0, 0},       {Qt::Key_Up, 2, 1},     {Qt::Key_Down, 2, 2},    {Qt::Key_Home, 2, 0},
        {Qt::Key_End, 0, 2},      {Qt::Key_PageDown, 0, 2}, {Qt::Key_PageUp, 2, 0}, {Qt::Key_Return, 1, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RowListKeys::target(c.key, c.index, 3, 5), c.expected) << c.key << " from " << c.index;
}
