// A long paragraph in an editor is held as pieces for layout; what the user typed stays exactly that.
#include "ViewTestSupport.h"

#include "views/LongParagraphs.h"
#include "views/PlainTextEditor.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>

#include <memory>

namespace tallowmark {
namespace {

QString repeated(const QString &piece, qsizetype length)
{
    QString text;
    text.reserve(length + piece.size());
    while (text.size() < length)
        text += piece;
    text.truncate(length);
    return text;
}

const QString arabic = QStringLiteral("مرحبا بالعالم هذا نص عربي طويل للتجربة ");
const QString devanagari = QStringLiteral("नमस्ते दुनिया यह एक लंबा परीक्षण पाठ है ");

TEST(LongParagraphs, CutsFallAfterASpaceOrBetweenWholeCharacters)
{
    QString marks = QStringLiteral("a");
    for (int i = 0; i < 3000; ++i)
        marks += QStringLiteral("\u0301\u0316");
    const struct Case {
        const char *name;
        QString text;
        bool afterSpaces;
    } cases[] = {
        {"empty", QString(), true},
        {"just short of being cut", QString(LongParagraphs::cutLength - 1, QLatin1Char('w')), true},
        {"one word as long as a cut", QString(LongParagraphs::cutLength, QLatin1Char('w')), false},
        {"Arabic prose", repeated(arabic, 100'000), true},
        {"Devanagari prose", repeated(devanagari, 100'000), true},
        {"emoji without spaces", repeated(QStringLiteral("\U0001F469\u200D\U0001F4BB"), 9000), false},
        {"letters with marks without spaces", repeated(QStringLiteral("e\u0301"), 9001), false},
        {"one character of thousands of marks", marks, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<qsizetype> cuts = LongParagraphs::cuts(c.text);
        EXPECT_EQ(cuts.isEmpty(), c.text.size() < LongParagraphs::cutLength);
        qsizetype start = 0;
        for (const qsizetype cut : cuts) {
            ASSERT_GT(cut, start);
            EXPECT_LE(cut - start, LongParagraphs::pieceLength + 1);
            EXPECT_GE(cut - start, LongParagraphs::pieceLength - 200);
            EXPECT_FALSE(c.text.at(cut - 1).isHighSurrogate()) << cut;
            if (c.afterSpaces) {
                EXPECT_TRUE(c.text.at(cut - 1).isSpace()) << cut;
            }
            start = cut;
        }
        EXPECT_LT(c.text.size() - start, LongParagraphs::cutLength) << "the last piece is not too long";
    }
    // Between whole characters: the grapheme boundaries of the text hold every cut but the one
    // character of marks, which has none inside it.
    const QString pairs = repeated(QStringLiteral("e\u0301"), 9001);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, pairs);
    for (const qsizetype cut : LongParagraphs::cuts(pairs)) {
        graphemes.setPosition(cut);
        EXPECT_TRUE(graphemes.isAtBoundary()) << cut;
    }
}

class LongParagraphTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        m_editor = std::make_unique<PlainTextEditor>(15);
        m_editor->resize(360, 200);
        m_editor->show();
        m_editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_editor.get()));
    }

    PlainTextEditor &editor() { return *m_editor; }

    // Waits until every block is within a piece's bounds again.
    bool fitted()
    {
        return QTest::qWaitFor([this] {
            for (QTextBlock block = m_editor->document()->begin(); block.isValid(); block = block.next()) {
                if (block.length() - 1 >= LongParagraphs::cutLength)
                    return false;
            }
            return true;
        });
    }

    void placeCaret(int position, int anchor = -1)
    {
        QTextCursor cursor = m_editor->textCursor();
        cursor.setPosition(anchor < 0 ? position : anchor);
        if (anchor >= 0)
            cursor.setPosition(position, QTextCursor::KeepAnchor);
        m_editor->setTextCursor(cursor);
    }

    // The position in the document of the first character of the second piece of the first paragraph.
    int secondPieceStart() const { return m_editor->document()->begin().next().position(); }

    std::unique_ptr<PlainTextEditor> m_editor;
};

TEST_F(LongParagraphTest, ALongParagraphIsHeldAsPiecesAndReadAsTyped)
{
    for (const QString &words : {arabic, devanagari, QStringLiteral("plain words "), QStringLiteral("w")}) {
        SCOPED_TRACE(words.toStdString());
        const QString text = repeated(words, 100'000) + QStringLiteral("\nA second paragraph\n\nand a third");
        editor().setPlainText(text);
        EXPECT_GT(editor().document()->blockCount(), 40) << "held as pieces";
        EXPECT_TRUE(fitted());
        EXPECT_TRUE(editor().toPlainText() == text);
        EXPECT_EQ(editor().plainTextLength(), text.size());
        editor().selectAll();
        editor().copy();
        EXPECT_TRUE(QApplication::clipboard()->text() == text) << "copied as typed";
    }
}

TEST_F(LongParagraphTest, EditsAtTheSeamsOfPiecesChangeWhatTheyWouldWithoutThem)
{
    const QString text = repeated(arabic, 10'000);
    QString expected = text;
    editor().setPlainText(text);
    ASSERT_TRUE(fitted());
    // A piece's start in the text: its position in the document counts the block separators of the
    // pieces before it, which the text does not hold.
    const auto inText = [this](int position) { return int(editor().plainTextLength(0, position)); };

    int seam = secondPieceStart();
    placeCaret(seam);
    QTest::keyClick(&editor(), Qt::Key_Backspace);
    expected.remove(inText(seam) - 1, 1);
    EXPECT_TRUE(fitted());
    EXPECT_TRUE(editor().toPlainText() == expected) << "Backspace at a piece's start removes the character before";

    seam = secondPieceStart();
    placeCaret(seam - 1);
    QTest::keyClick(&editor(), Qt::Key_Delete);
    expected.remove(inText(seam), 1);
    EXPECT_TRUE(fitted());
    EXPECT_TRUE(editor().toPlainText() == expected) << "Delete at a piece's end removes the character after";

    const int inPiece = secondPieceStart() + 5;
    const int breakAt = inText(inPiece);
    placeCaret(inPiece);
    QTest::keyClick(&editor(), Qt::Key_Return);
    expected.insert(breakAt, QLatin1Char('\n'));
    EXPECT_TRUE(fitted());
    EXPECT_TRUE(editor().toPlainText() == expected) << "Return inside a piece breaks the paragraph there";

    const int from = 100;
    const int to = editor().document()->findBlock(secondPieceStart()).next().position() + 10;
    const int fromInText = inText(from);
    const int selected = int(editor().plainTextLength(from, to));
    placeCaret(to, from);
    editor().copy();
    EXPECT_TRUE(QApplication::clipboard()->text() == expected.mid(fromInText, selected)) << "a selection across seams";
    QTest::keyClick(&editor(), Qt::Key_Delete);
    expected.remove(fromInText, selected);
    EXPECT_TRUE(fitted());
    EXPECT_TRUE(editor().toPlainText() == expected);

    const int end = secondPieceStart() + 3;
    const int removed = inText(end);
    placeCaret(0, end);
    QTest::keyClick(&editor(), Qt::Key_Backspace);
    expected.remove(0, removed);
    EXPECT_TRUE(fitted());
    EXPECT_TRUE(editor().toPlainText() == expected) << "everything before a piece removed";
}

TEST_F(LongParagraphTest, TypingPastingAndUndoKeepTheText)
{
    QString expected = repeated(devanagari, 3'990);
    editor().setPlainText(expected);
    editor().moveCursor(QTextCursor::End);
    // Typed past the length at which a piece is cut, one key at a time.
    for (int i = 0; i < 20; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("क"));
        QApplication::sendEvent(&editor(), &press);
        expected += QStringLiteral("क");
    }
    EXPECT_TRUE(fitted());
    EXPECT_GT(editor().document()->blockCount(), 1);
    EXPECT_TRUE(editor().toPlainText() == expected);

    const QString pasted = repeated(arabic, 50'000);
    placeCaret(1000);
    auto data = std::make_unique<QMimeData>();
    data->setText(pasted);
    editor().pasteFrom(*data);
    const QString afterPaste = QString(expected).insert(1000, pasted);
    EXPECT_TRUE(fitted());
    EXPECT_TRUE(editor().toPlainText() == afterPaste);

    editor().undo();
    EXPECT_TRUE(fitted());
    EXPECT_TRUE(editor().toPlainText() == expected) << "the paste undone";
    editor().redo();
    EXPECT_TRUE(fitted());
    EXPECT_TRUE(editor().toPlainText() == afterPaste) << "and done again";
}

// Shaping is kept for the piece the caret is in, and let go by the one it left: a piece's shaping
// costs tens of bytes a character, too much to keep for a whole long text.
TEST_F(LongParagraphTest, OnlyThePieceOfTheCaretKeepsItsShaping)
{
    const auto keptPieces = [this] {
        QList<int> kept;
        for (QTextBlock block = editor().document()->begin(); block.isValid(); block = block.next()) {
            if (block.layout()->cacheEnabled())
                kept.append(block.blockNumber());
        }
        return kept;
    };
    const auto onlyTheCaretsPiece = [&] { return keptPieces() == QList<int>{editor().textCursor().blockNumber()}; };

    editor().setPlainText(repeated(arabic, 20'000));
    EXPECT_TRUE(onlyTheCaretsPiece()) << "after the text was set";
    for (const int position : {secondPieceStart() + 10, 15'000, 3}) {
        placeCaret(position);
        EXPECT_TRUE(onlyTheCaretsPiece()) << "caret moved to " << position;
    }
    // Pieces joined: everything but the start removed, and back again.
    placeCaret(editor().document()->characterCount() - 1, 100);
    QKeyEvent remove(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(&editor(), &remove);
    EXPECT_TRUE(fitted());
    EXPECT_TRUE(onlyTheCaretsPiece()) << "after the pieces were removed";
    editor().undo();
    EXPECT_TRUE(fitted());
    EXPECT_TRUE(onlyTheCaretsPiece()) << "after the undo";

    // Typed until the piece is cut, the caret going on in its second half.
    editor().setPlainText(repeated(arabic, 3'990));
    editor().moveCursor(QTextCursor::End);
    for (int i = 0; i < 20; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ب"));
        QApplication::sendEvent(&editor(), &press);
    }
    EXPECT_TRUE(fitted());
    ASSERT_GT(editor().document()->blockCount(), 1) << "the piece was cut";
    EXPECT_TRUE(onlyTheCaretsPiece()) << "after the cut";
}

} // namespace
} // namespace tallowmark
