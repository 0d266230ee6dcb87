// The composers as the user meets them: keys, paste, the caller's text, height and focus.
#include "ViewTestSupport.h"

#include "support/MediaImageFixtures.h"
#include "support/QueuedCallCount.h"
#include "views/ComposerRules.h"
#include "views/ImageCache.h"
#include "views/MediaComposerView.h"
#include "views/OverlayComposerField.h"
#include "views/PlainTextEditor.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <cmath>

namespace tallowmark {
namespace {

class ComposerTest : public ViewTest {
protected:
    OverlayComposerField &field(OverlayComposerField::Props props = {})
    {
        m_field = std::make_unique<OverlayComposerField>(
            props,
            OverlayComposerField::Callbacks{[this](const QString &text) { texts.append(text); },
                                            [this] { ++saves; }, [this] { ++taskSaves; },
                                            [this](const ClipboardImagePayload &) { ++imagePastes; },
                                            [this] { ++refusedPastes; }, [this] { ++refusedImages; }, {}});
        m_field->resize(380, 50);
        return *m_field;
    }

    // Shown in an active window, so that keys and focus behave as on the desktop.
    void show(QWidget &widget)
    {
        widget.show();
        widget.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&widget));
    }

    QStringList texts;
    int saves = 0;
    int taskSaves = 0;
    int imagePastes = 0;
    int refusedPastes = 0;
    int refusedImages = 0;
    std::unique_ptr<OverlayComposerField> m_field;
};

QMimeData *imageData(const QString &text)
{
    auto *data = new QMimeData;
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    data->setData(QStringLiteral("image/png"), png);
    if (!text.isNull())
        data->setText(text);
    return data;
}

TEST_F(ComposerTest, ReturnSavesCtrlReturnSavesATaskShiftReturnBreaksTheLine)
{
    OverlayComposerField &composer = field({QStringLiteral("note"), QStringLiteral("Write…"), 50, 92, 0});
    CaptureTextView *text = composer.textView();

    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClick(text, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(text, Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(saves, 3);
    QTest::keyClick(text, Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(taskSaves, 1);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("note")); // saving keys insert nothing

    QTest::keyClick(text, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(text, QStringLiteral("more"));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("note\nmore"));
    EXPECT_EQ(texts.last(), QStringLiteral("note\nmore"));
    EXPECT_EQ(saves, 3);
}

TEST_F(ComposerTest, APasteBeyondWhatAnItemHoldsIsRefusedAndTheTextStays)
{
    const qsizetype limit = ComposerRules::maximumItemTextLength;
    OverlayComposerField &composer = field({QStringLiteral("draft"), QStringLiteral("Write…"), 50, 92, 0});
    show(composer);
    CaptureTextView *text = composer.textView();
    text->setFocus();
    text->moveCursor(QTextCursor::End);

    // One character too many with the draft beside it.
    QGuiApplication::clipboard()->setText(QString(limit - 4, QLatin1Char('b')));
    QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(refusedPastes, 1);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("draft"));

    QGuiApplication::clipboard()->setText(QStringLiteral(" more"));
    QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("draft more"));
    EXPECT_EQ(refusedPastes, 1);
    QGuiApplication::clipboard()->clear();
}

TEST_F(ComposerTest, AbsentCallbackSwallowsTheKey)
{
    OverlayComposerField composer({QStringLiteral("x"), QString(), 50, 92, 0}, {});
    QTest::keyClick(composer.textView(), Qt::Key_Return);
    EXPECT_EQ(composer.textView()->toPlainText(), QStringLiteral("x"));
}

TEST_F(ComposerTest, HeightStaysForALongLineAndGrowsWithLineBreaks)
{
    OverlayComposerField &composer = field({QString(500, QLatin1Char('w')), QString(), 50, 92, 0});
    QCoreApplication::sendPostedEvents(); // layout and resizes the field has asked for
    EXPECT_EQ(composer.height(), 50);

    composer.apply({QStringLiteral("one\ntwo\nthree\nfour\nfive\nsix"), QString(), 50, 92, 0});
    ASSERT_TRUE(QTest::qWaitFor([&] { return composer.height() == 92; }));
    EXPECT_GT(composer.measuredTextHeight(), 92);

    composer.apply({QStringLiteral("one\ntwo"), QString(), 50, 92, 0});
    ASSERT_TRUE(QTest::qWaitFor([&] { return composer.height() < 92; }));
    EXPECT_EQ(composer.height(), int(std::ceil(composer.measuredTextHeight() + 6)));
    EXPECT_EQ(composer.textView()->verticalInset(), 7);

    composer.apply({QStringLiteral("one"), QString(), 50, 92, 0});
    EXPECT_EQ(composer.height(), 50);
    EXPECT_GT(composer.textView()->verticalInset(), 7); // one line sits in the middle again
}

// A text longer than the field, scrolled to its end: the top edge cuts no line in two, whatever the
// script's line height, and the caret's line shows whole.
TEST_F(ComposerTest, AScrolledTextShowsItsTopLineWhole)
{
    const struct {
        const char *label;
        QString text;
    } cases[] = {
        {"one long paragraph", QStringLiteral("A long draft pasted from somewhere else. ").repeated(40)},
        {"one long right-to-left paragraph",
         QStringLiteral("\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 \u0647\u0630\u0627 "
                        "\u0646\u0635 \u0639\u0631\u0628\u064a \u0637\u0648\u064a\u0644 ")
             .repeated(60)},
        {"many lines", QStringLiteral("line\n").repeated(30) + QStringLiteral("last")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        OverlayComposerField &composer = field({c.text, QString(), 50, 92, 0});
        show(composer);
        PlainTextEditor &editor = *composer.textView();
        editor.moveCursor(QTextCursor::End);
        editor.ensureCursorVisible();
        QCoreApplication::processEvents();
        const int scrolled = editor.verticalScrollBar()->value();
        ASSERT_GT(scrolled, 0) << "the text is longer than the field";
        // Drawn from the viewport's top, or from below what it leaves undrawn.
        const QRegion mask = editor.viewport()->mask();
        const int drawnFrom = scrolled + (mask.isEmpty() ? 0 : mask.boundingRect().top());
        const QTextBlock block = editor.cursorForPosition(QPoint(0, drawnFrom - scrolled)).block();
        const double blockTop = editor.document()->documentLayout()->blockBoundingRect(block).top();
        for (int index = 0; index < block.layout()->lineCount(); ++index) {
            const QTextLine line = block.layout()->lineAt(index);
            if (blockTop + line.y() + line.height() <= drawnFrom)
                continue;
            EXPECT_GE(blockTop + line.y(), drawnFrom - 0.5) << "the first line drawn is cut by the top edge";
            break;
        }
        const QRect caret = editor.cursorRect();
        EXPECT_GE(caret.top(), 0);
        EXPECT_LE(caret.bottom(), editor.viewport()->height());
    }
}

// Each opening of a card applies the composer's unchanged text again: that costs no turn of the
// event loop, while a changed height is still handed over, the last one winning.
TEST_F(ComposerTest, AnUnchangedHeightIsNotHandedOverAgain)
{
    QueuedCallCount queued;
    const OverlayComposerField::Props two{QStringLiteral("one\ntwo"), QString(), 50, 92, 0};
    const OverlayComposerField::Props three{QStringLiteral("one\ntwo\nthree"), QString(), 50, 92, 0};
    OverlayComposerField &composer = field(two);
    QCoreApplication::sendPostedEvents();
    const double twoLines = composer.measuredTextHeight();
    ASSERT_GT(twoLines, 0);
    const int height = composer.height();
    composer.installEventFilter(&queued);

    composer.apply(two);
    composer.apply(two);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(queued.count, 0);
    EXPECT_EQ(composer.height(), height);

    composer.apply(three);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(queued.count, 1);
    EXPECT_GT(composer.measuredTextHeight(), twoLines);
    EXPECT_GT(composer.height(), height);

    composer.apply(two);
    composer.apply(three);
    composer.apply(two);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(composer.measuredTextHeight(), twoLines);
    EXPECT_EQ(composer.height(), height);
}

TEST_F(ComposerTest, AVeryLongTextIsLaidOutUnshapedAndStaysWhatWasTyped)
{
    const auto shaped = [](const QWidget &editor) { return !(editor.font().styleStrategy() & QFont::PreferNoShaping); };
    const QString longParagraph(PlainTextEditor::unshapedTextLength, QLatin1Char('w'));
    OverlayComposerField &composer = field({longParagraph.left(100), QString(), 50, 92, 0});
    show(composer);
    CaptureTextView *text = composer.textView();
    EXPECT_TRUE(shaped(*text));

    composer.apply({longParagraph, QString(), 50, 92, 0});
    text->moveCursor(QTextCursor::End);
    QTest::keyClick(text, Qt::Key_A);
    EXPECT_FALSE(shaped(*text));
    EXPECT_EQ(text->document()->defaultFont(), text->font());
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.last(), longParagraph + QLatin1Char('a'));

    QTest::keyClick(text, Qt::Key_Backspace);
    QTest::keyClick(text, Qt::Key_Backspace);
    EXPECT_TRUE(shaped(*text));
    EXPECT_EQ(texts.last(), longParagraph.chopped(1));

    // Scripts that read wrong unshaped keep their shaping at any length.
    const QString needShaping[] = {QStringLiteral("مرحبا"), QStringLiteral("e\u0301"), QStringLiteral("👩‍💻"),
                                   QStringLiteral("नमस्ते")};
    for (const QString &piece : needShaping) {
        SCOPED_TRACE(piece.toStdString());
        composer.apply({longParagraph + piece, QString(), 50, 92, 0});
        EXPECT_TRUE(shaped(*text));
    }
    composer.apply({longParagraph + QStringLiteral(" Grüße, Ελληνικά, кириллица, 日本語のテキスト."), QString(), 50, 92, 0});
    EXPECT_FALSE(shaped(*text));
}

TEST_F(ComposerTest, CallerTextShowsOnlyWhenItDiffersAndIsNotEchoedBack)
{
    OverlayComposerField &composer = field({QStringLiteral("draft"), QStringLiteral("Write…"), 50, 92, 0});
    CaptureTextView *text = composer.textView();
    QTextCursor cursor = text->textCursor();
    cursor.setPosition(2);
    text->setTextCursor(cursor);

    composer.apply({QStringLiteral("draft"), QString(), 50, 92, 0});
    EXPECT_EQ(text->textCursor().position(), 2); // an equal text is not written again

    composer.apply({QString(), QStringLiteral("Write…"), 50, 92, 0});
    EXPECT_EQ(text->toPlainText(), QString());
    EXPECT_TRUE(text->isShowingPlaceholder());
    EXPECT_TRUE(texts.isEmpty());
}

TEST_F(ComposerTest, PasteRoutesImagesOnlyWithoutText)
{
    OverlayComposerField &composer = field();
    CaptureTextView *text = composer.textView();

    QClipboard *clipboard = QApplication::clipboard();

    clipboard->setMimeData(imageData(QStringLiteral("words")));
    text->paste();
    EXPECT_EQ(text->toPlainText(), QStringLiteral("words"));
    EXPECT_EQ(imagePastes, 0);

    clipboard->setMimeData(imageData(QStringLiteral(" \n ")));
    text->paste();
    EXPECT_EQ(imagePastes, 1);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("words"));

    auto *plain = new QMimeData;
    plain->setText(QStringLiteral("   "));
    clipboard->setMimeData(plain);
    text->paste();
    EXPECT_EQ(text->toPlainText(), QStringLiteral("words   ")); // neither: the ordinary paste

    // An image of more pixels than an image may hold is refused, and says so.
    auto *huge = new QMimeData;
    huge->setData(QStringLiteral("image/png"), MediaImageFixtures::pngHeaderOnly({20000, 20000}));
    clipboard->setMimeData(huge);
    text->paste();
    EXPECT_EQ(refusedImages, 1);
    EXPECT_EQ(imagePastes, 1);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("words   "));
}

TEST_F(ComposerTest, FocusOnCreationAndOnEveryCounterChange)
{
    QWidget window;
    window.resize(400, 200);
    auto *other = new QLineEdit(&window);
    auto *composer = new OverlayComposerField({QString(), QString(), 50, 92, 3}, {}, &window);
    composer->move(0, 60);
    composer->resize(380, 50);
    show(window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return composer->textView()->hasFocus(); })); // a new composer takes it

    other->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return other->hasFocus(); }));
    composer->apply({QString(), QString(), 50, 92, 3});
    QCoreApplication::sendPostedEvents(); // a focus request, had one been made, would be carried out here
    EXPECT_TRUE(other->hasFocus()); // an unchanged counter asks for nothing

    composer->apply({QString(), QString(), 50, 92, 2}); // any change counts, also downwards
    EXPECT_TRUE(QTest::qWaitFor([&] { return composer->textView()->hasFocus(); }));

    QueuedCallCount queued;
    composer->textView()->installEventFilter(&queued);
    composer->apply({QString(), QString(), 50, 92, 4});
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(queued.count, 0) << "a composer holding the keyboard asks no turn for it";
    EXPECT_TRUE(composer->textView()->hasFocus());
}

class CaptionTest : public ViewTest {
protected:
    CaptionTest()
        : composer(images, {QString(), ClipboardImagePayload{}, 0},
                   {[this](const QString &text) { captions.append(text); }, [this] { ++saves; },
                    [this] { ++cancels; }})
    {
    }

    ImageCache images;
    QStringList captions;
    int saves = 0;
    int cancels = 0;
    MediaComposerView composer;
};

TEST_F(CaptionTest, KeysSaveCancelAndEdit)
{
    MediaCaptionTextView *caption = composer.captionView();
    QTest::keyClick(caption, Qt::Key_Backspace);
    EXPECT_EQ(cancels, 1); // blank caption: Backspace drops the image

    QTest::keyClicks(caption, QStringLiteral("ab"));
    EXPECT_EQ(captions.last(), QStringLiteral("ab"));
    QTest::keyClick(caption, Qt::Key_Backspace);
    EXPECT_EQ(caption->toPlainText(), QStringLiteral("a"));
    QTest::keyClick(caption, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(caption->toPlainText(), QStringLiteral("a\n"));
    QTest::keyClick(caption, Qt::Key_Return);
    QTest::keyClick(caption, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(saves, 2);
    QTest::keyClick(caption, Qt::Key_Escape);
    EXPECT_EQ(cancels, 2);
}

TEST_F(CaptionTest, HoldingBackspaceDoesNotRunOnIntoDroppingTheImage)
{
    MediaCaptionTextView *caption = composer.captionView();
    composer.apply({QStringLiteral("ab"), ClipboardImagePayload{}, 0});
    QTest::keyClick(caption, Qt::Key_End);
    // A held key: the first press, then auto-repeats past the last character.
    QTest::keyClick(caption, Qt::Key_Backspace);
    for (int i = 0; i < 4; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(caption, &repeat);
    }
    EXPECT_EQ(caption->toPlainText(), QString());
    EXPECT_EQ(cancels, 0);
    QTest::keyClick(caption, Qt::Key_Backspace); // a fresh press on the empty caption still drops it
    EXPECT_EQ(cancels, 1);
}

TEST_F(CaptionTest, PlaceholderShowsForABlankCaption)
{
    composer.apply({QStringLiteral("  \n"), ClipboardImagePayload{}, 0});
    EXPECT_TRUE(composer.captionView()->isShowingPlaceholder());
    composer.apply({QStringLiteral("x"), ClipboardImagePayload{}, 0});
    EXPECT_FALSE(composer.captionView()->isShowingPlaceholder());
    EXPECT_TRUE(captions.isEmpty()); // the caller's own text is not echoed back
}

} // namespace
} // namespace tallowmark
