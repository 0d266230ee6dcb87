#include "support/FakePasteboard.h"
#include "views/OverlayComposerField.h"
#include "views/PlainTextEditor.h"
#include "views/TextFieldPaste.h"

#include <QApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace tallowmark;

namespace {

class TextFieldPasteTest : public testing::Test {
protected:
    FakePasteboard pasteboard;
    TextFieldPaste paste{pasteboard};
};

} // namespace

// A plain line edit and the card's editor each take what the clipboard gives at their caret, when it
// comes; a read-only field is no paste target.
TEST_F(TextFieldPasteTest, WhatTheClipboardGivesGoesInAtTheCaretWhenItComes)
{
    pasteboard.contents = {PasteboardContents::Outcome::read, {{QStringLiteral("text/plain"), "pasted"}}};
    QLineEdit line(QStringLiteral("ab"));
    line.setCursorPosition(1);
    PlainTextEditor editor(13);
    editor.setPlainText(QStringLiteral("x"));
    editor.moveCursor(QTextCursor::End);

    paste.paste(line);
    paste.paste(editor);
    EXPECT_EQ(line.text(), QStringLiteral("ab")) << "nothing is inserted while the clipboard is read";

    EXPECT_TRUE(QTest::qWaitFor([&] { return line.text() == QStringLiteral("apastedb"); }, 2000)) << line.text().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.toPlainText() == QStringLiteral("xpasted"); }, 2000));

    QLineEdit readOnly(QStringLiteral("kept"));
    readOnly.setReadOnly(true);
    EXPECT_FALSE(TextFieldPaste::isPasteTarget(&readOnly));
}

TEST_F(TextFieldPasteTest, AnOwnerThatDoesNotAnswerIsSaidAndAnEmptyClipboardChangesNothing)
{
    QLineEdit field(QStringLiteral("draft"));
    pasteboard.contents = {PasteboardContents::Outcome::notAnswering, {}};
    QString problem;
    paste.paste(field, [&](const QString &sentence) { problem = sentence; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !problem.isEmpty(); }, 2000));
    EXPECT_EQ(problem, QStringLiteral("The app that copied is not answering."));
    EXPECT_EQ(field.text(), QStringLiteral("draft"));

    pasteboard.contents = {PasteboardContents::Outcome::empty, {}};
    problem.clear();
    paste.paste(field, [&](const QString &sentence) { problem = sentence; });
    QCoreApplication::processEvents();
    EXPECT_EQ(field.text(), QStringLiteral("draft"));
    EXPECT_TRUE(problem.isEmpty());
}

// A middle click pastes the selection, not the clipboard, where the click was, without waiting for
// the app that holds it; one that does not answer is said where the window says its problems.
TEST_F(TextFieldPasteTest, AMiddleClickPastesTheSelectionWhereItClicksAndNeverWaits)
{
    qApp->installEventFilter(&paste);
    const auto removeFilter = qScopeGuard([this] { qApp->removeEventFilter(&paste); });
    pasteboard.contents = {PasteboardContents::Outcome::read, {{QStringLiteral("text/plain"), "clipboard"}}};
    pasteboard.selectionContents = {PasteboardContents::Outcome::read, {{QStringLiteral("text/plain"), "picked"}}};

    QWidget window;
    auto *line = new QLineEdit(QStringLiteral("abcdefgh"), &window);
    line->setGeometry(0, 0, 300, 30);
    auto *editor = new PlainTextEditor(13, &window);
    editor->setGeometry(0, 40, 300, 80);
    editor->setPlainText(QStringLiteral("first second"));
    editor->moveCursor(QTextCursor::End);
    window.resize(300, 120);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(line, Qt::MiddleButton, {}, QPoint(1, 15));
    EXPECT_TRUE(QTest::qWaitFor([&] { return line->text() == QStringLiteral("pickedabcdefgh"); }, 2000))
        << line->text().toStdString();
    // The editor is clicked on its viewport, before its first word.
    QTest::mouseClick(editor->viewport(), Qt::MiddleButton, {}, QPoint(0, 5));
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->toPlainText() == QStringLiteral("pickedfirst second"); }, 2000))
        << editor->toPlainText().toStdString();
    EXPECT_EQ(pasteboard.reads, 0) << "the clipboard was read";

    QString problem;
    paste.setProblemReporter(window, [&](const QString &sentence) { problem = sentence; });
    pasteboard.selectionContents = {PasteboardContents::Outcome::notAnswering, {}};
    QTest::mouseClick(line, Qt::MiddleButton, {}, QPoint(1, 15));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !problem.isEmpty(); }, 2000));
    EXPECT_EQ(problem, TextFieldPaste::notAnsweringSentence);
    EXPECT_EQ(line->text(), QStringLiteral("pickedabcdefgh"));

    line->setReadOnly(true);
    editor->setReadOnly(true);
    const int reads = pasteboard.selectionReads;
    QTest::mouseClick(line, Qt::MiddleButton, {}, QPoint(1, 15));
    QTest::mouseClick(editor->viewport(), Qt::MiddleButton, {}, QPoint(0, 5));
    EXPECT_EQ(pasteboard.selectionReads, reads) << "a read-only field took a paste";
}

// A clipboard whose text is longer than an item holds gives no text: the card's composer says so on
// the card, any other field in the window's problem line; nothing is inserted anywhere.
TEST_F(TextFieldPasteTest, TextTooLongIsRefusedByTheComposerAndSaidElsewhere)
{
    PasteboardContents tooLong{PasteboardContents::Outcome::read, {}};
    tooLong.textTooLong = true;
    pasteboard.contents = tooLong;

    QLineEdit line(QStringLiteral("draft"));
    QString problem;
    paste.paste(line, [&](const QString &sentence) { problem = sentence; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !problem.isEmpty(); }, 2000));
    EXPECT_EQ(problem, TextFieldPaste::tooLongSentence);
    EXPECT_EQ(line.text(), QStringLiteral("draft"));

    CaptureTextView composer;
    composer.setPlainText(QStringLiteral("typed"));
    int refusals = 0;
    composer.setCallbacks({{}, {}, {}, [&] { ++refusals; }, {}, {}});
    problem.clear();
    paste.paste(composer, [&](const QString &sentence) { problem = sentence; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return refusals == 1; }, 2000));
    EXPECT_TRUE(problem.isEmpty()) << "said twice";
    EXPECT_EQ(composer.toPlainText(), QStringLiteral("typed"));
}

// A paste receiving an image tells the composer at once, and again when it has ended, whatever came.
TEST_F(TextFieldPasteTest, TheComposerIsToldOfAnImageOnItsWayAndOfThePastesEnd)
{
    struct Case {
        const char *name;
        PasteboardContents::Outcome outcome;
        bool imageComing;
        std::vector<bool> told;
    };
    const Case cases[] = {
        {"an image", PasteboardContents::Outcome::read, true, {true, false}},
        {"an owner that stopped answering", PasteboardContents::Outcome::notAnswering, true, {true, false}},
        {"text", PasteboardContents::Outcome::read, false, {false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pasteboard.contents = {c.outcome, {}};
        pasteboard.imageComing = c.imageComing;
        CaptureTextView composer;
        std::vector<bool> told;
        CaptureTextView::Callbacks callbacks;
        callbacks.onReceivingPastedImage = [&](bool receiving) { told.push_back(receiving); };
        composer.setCallbacks(callbacks);
        paste.paste(composer, [](const QString &) {});
        EXPECT_TRUE(QTest::qWaitFor([&] { return told.size() == c.told.size(); }, 2000));
        QCoreApplication::processEvents();
        EXPECT_EQ(told, c.told);
    }
}
