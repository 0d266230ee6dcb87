#include "support/FakePasteboard.h"
#include "views/PlainTextEditor.h"
#include "views/TextFieldPaste.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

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
