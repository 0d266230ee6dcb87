#include "overlay/TallowMarkMediaPreviewPanel.h"
#include "overlay/TallowMarkOverlayPanel.h"
#include "support/FakePanelWindowSystem.h"
#include "support/VerboseLogCapture.h"
#include "views/ViewEnvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace tallowmark;

namespace {

struct CallbackCounts {
    int escape = 0;
    int toggle = 0;
    int search = 0;
    int input = 0;
    int dashboard = 0;
    int archive = 0;
};

class OverlayPanelTest : public testing::Test {
protected:
    OverlayPanelTest()
    {
        OverlayPanelCallbacks callbacks{
            [this] { ++counts.escape; },     [this] { ++counts.toggle; },    [this] { ++counts.search; },
            [this] { ++counts.input; },      [this] { ++counts.dashboard; }, [this] { ++counts.archive; },
            {},                              {},
        };
        panel = std::make_unique<TallowMarkOverlayPanel>(windowSystem, callbacks);
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        editor = new QTextEdit;
        button = new QPushButton(QStringLiteral("Button"));
        layout->addWidget(editor);
        layout->addWidget(button);
        panel->setContent(content);
        panel->setFrame(QRect(40, 40, 416, 292));
        panel->makeKeyAndOrderFront(0);
        EXPECT_TRUE(QTest::qWaitForWindowActive(panel.get()));
        editor->setFocus();
    }

    // Through the window, as the window system delivers keys: before any child sees them.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(panel->windowHandle(), key, modifiers);
    }

    QStringList pasteLines() const { return log.linesWith(QStringLiteral("[TallowMarkPaste]")); }

    VerboseLogCapture log;
    FakePanelWindowSystem windowSystem;
    CallbackCounts counts;
    std::unique_ptr<TallowMarkOverlayPanel> panel;
    QTextEdit *editor = nullptr;
    QPushButton *button = nullptr;
};

} // namespace

TEST_F(OverlayPanelTest, CardShortcutsBecomeCallbacksBeforeTheFocusedFieldSeesThem)
{
    editor->setPlainText(QStringLiteral("two words"));
    editor->moveCursor(QTextCursor::End);

    press(Qt::Key_O, Qt::ControlModifier);
    press(Qt::Key_F, Qt::ControlModifier);
    press(Qt::Key_N, Qt::ControlModifier);
    press(Qt::Key_D, Qt::ControlModifier);
    press(Qt::Key_Backspace, Qt::ControlModifier);

    EXPECT_EQ(counts.toggle, 1);
    EXPECT_EQ(counts.search, 1);
    EXPECT_EQ(counts.input, 1);
    EXPECT_EQ(counts.dashboard, 1);
    EXPECT_EQ(counts.archive, 1);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("two words")) << "Ctrl+Backspace must not delete a word";

    press(Qt::Key_Backspace);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("two word"));
    EXPECT_EQ(counts.archive, 1);
}

TEST_F(OverlayPanelTest, ShortcutsWithOtherModifiersOrCapsLockAreNoShortcuts)
{
    press(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    press(Qt::Key_O, Qt::ControlModifier | Qt::AltModifier);
    windowSystem.capsLock = true;
    press(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(counts.toggle, 0);
}

TEST_F(OverlayPanelTest, EscapeCallsBackOncePerPressAndGoesNoFurther)
{
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
    EXPECT_EQ(counts.escape, 2);

    OverlayPanelCallbacks none;
    TallowMarkOverlayPanel bare(windowSystem, none);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&bare, &escape);
    EXPECT_TRUE(escape.isAccepted());
}

TEST_F(OverlayPanelTest, PasteReachesTheFocusedFieldAndIsLogged)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));

    press(Qt::Key_V, Qt::ControlModifier);

    // The clipboard is read without waiting: the text comes a turn of the event loop later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->toPlainText().isEmpty(); }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("pasted")) << "pasted exactly once";
    const QStringList lines = pasteLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("[TallowMarkPaste] standard edit selector=paste: keyWindow=true "
                                                   "firstResponder=QTextEdit(")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" handled=true"))) << lines[0].toStdString();
}

TEST_F(OverlayPanelTest, PasteWithNothingOnTheClipboardIsTakenAndChangesNothing)
{
    // The clipboard of a program that quit: a source without any format.
    QGuiApplication::clipboard()->setMimeData(new QMimeData);
    editor->setPlainText(QStringLiteral("draft"));

    press(Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();

    EXPECT_EQ(editor->toPlainText(), QStringLiteral("draft"));
    const QStringList lines = pasteLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" handled=true"))) << lines[0].toStdString();
    QGuiApplication::clipboard()->clear();
}

TEST_F(OverlayPanelTest, StandardEditWithoutATakerIsLoggedAndPassedOn)
{
    button->setFocus();
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);

    EXPECT_FALSE(panel->performKeyEquivalent(copy));

    const QStringList lines = pasteLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("selector=copy: ")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" handled=false")));
}

TEST_F(OverlayPanelTest, EveryStandardEditGoesToItsSlot)
{
    auto *field = new QLineEdit(panel->content());
    field->setText(QStringLiteral("abc"));
    field->show();
    field->setFocus();

    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(field->selectedText(), QStringLiteral("abc"));
    press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("abc"));
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("abc"));
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(pasteLines().size(), 4);
}

TEST_F(OverlayPanelTest, EmptyTitlesKeepThePanelsName)
{
    panel->setTitle(QString());
    EXPECT_EQ(panel->title(), QStringLiteral("TallowMark"));
    panel->setTitle(QStringLiteral("Other"));
    EXPECT_EQ(panel->title(), QStringLiteral("Other"));

    TallowMarkMediaPreviewPanel preview(windowSystem, {});
    preview.setTitle(QString());
    EXPECT_EQ(preview.title(), QStringLiteral("Media Preview"));
}

TEST_F(OverlayPanelTest, ShowingPreparesTheWindowEveryTimeAndKeepsItsLevel)
{
    EXPECT_EQ(windowSystem.prepared.size(), 1);
    panel->orderOut();
    panel->setLevel(PanelLevel::status);
    panel->orderFrontRegardless();
    EXPECT_EQ(windowSystem.prepared.size(), 2);
    EXPECT_EQ(windowSystem.levels.last(), PanelLevel::status);
    EXPECT_EQ(panel->level(), PanelLevel::status);
}

// A panel is mapped with its level in the state written before the map: asking the window manager
// for it again would only have it write the same state anew. A panel already shown is asked.
TEST_F(OverlayPanelTest, ALevelIsAskedOfTheWindowSystemOnlyForAPanelAlreadyShown)
{
    panel->orderOut();
    const qsizetype asked = windowSystem.levels.size();
    panel->makeKeyAndOrderFront(5);
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(windowSystem.levels.size(), asked);

    panel->orderFrontRegardless();
    ASSERT_EQ(windowSystem.levels.size(), asked + 1);
    EXPECT_EQ(windowSystem.levels.last(), PanelLevel::floating);
}

// Over a compositor a panel being shown stays clear until its first frame is painted. Without one
// the X server ignores opacity: the showing changes none, as each change is a property written.
TEST_F(OverlayPanelTest, APanelStaysClearUntilItsFirstFrameOnlyOverACompositor)
{
    for (const bool compositor : {false, true}) {
        SCOPED_TRACE(compositor ? "a compositor runs" : "no compositor");
        ViewEnvironment::setTranslucentWindows(compositor);
        panel->orderOut();
        QSignalSpy opacities(panel->windowHandle(), &QWindow::opacityChanged);
        panel->orderFrontRegardless();
        ASSERT_TRUE(panel->awaitsFirstFrame());
        EXPECT_EQ(panel->windowOpacity(), compositor ? 0.0 : 1.0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !panel->awaitsFirstFrame(); }));
        EXPECT_EQ(panel->windowOpacity(), 1.0);
        EXPECT_EQ(opacities.size(), compositor ? 2 : 0);
    }
    ViewEnvironment::setTranslucentWindows(false);
}

TEST_F(OverlayPanelTest, KeyStatusIsReportedOnceWhetherGrantedOrNot)
{
    std::vector<bool> answers;
    const qsizetype requests = windowSystem.activationTimes.size();
    panel->makeKeyAndOrderFront(6, [&](bool isKey) { answers.push_back(isKey); });
    ASSERT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(windowSystem.activationTimes.size(), requests) << "already key: nothing to ask";

    panel->orderOut();
    panel->makeKeyAndOrderFront(7, [&](bool isKey) { answers.push_back(isKey); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers.back(), true);
    EXPECT_EQ(windowSystem.activationTimes.last(), 7u);
    answers.clear();
    answers.push_back(true);

    TallowMarkMediaPreviewPanel other(windowSystem, {});
    other.setFrame(QRect(600, 40, 200, 200));
    other.makeKeyAndOrderFront(0);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    windowSystem.refusesActivation = true;
    panel->makeKeyAndOrderFront(8, [&](bool isKey) { answers.push_back(isKey); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

TEST(MediaPreviewPanelTest, ReportsEachLossOfTheKeyboardAfterQtsOwnHandling)
{
    FakePanelWindowSystem windowSystem;
    int escapes = 0;
    std::vector<bool> activeWhenReported;
    std::unique_ptr<TallowMarkMediaPreviewPanel> preview;
    preview = std::make_unique<TallowMarkMediaPreviewPanel>(
        windowSystem, MediaPreviewPanelCallbacks{[&] { ++escapes; },
                                                 [&] { activeWhenReported.push_back(preview->isActiveWindow()); }});
    TallowMarkMediaPreviewPanel other(windowSystem, {});
    preview->setFrame(QRect(40, 40, 640, 480));
    other.setFrame(QRect(700, 40, 100, 100));

    preview->makeKeyAndOrderFront(0);
    ASSERT_TRUE(QTest::qWaitForWindowActive(preview.get()));
    QTest::keyClick(preview.get(), Qt::Key_Escape);
    EXPECT_EQ(escapes, 1);

    other.makeKeyAndOrderFront(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeWhenReported.size() == 1; }));
    preview->makeKeyAndOrderFront(0);
    ASSERT_TRUE(QTest::qWaitForWindowActive(preview.get()));
    other.makeKeyAndOrderFront(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeWhenReported.size() == 2; }));
    EXPECT_EQ(activeWhenReported, (std::vector<bool>{false, false}));
}
