#include "views/PlainTextEditor.h"

#include "views/LongParagraphs.h"
#include "views/TextBlock.h"
#include "views/Theme.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace tallowmark {

namespace {

// A soft selection colour that keeps the light text readable.
constexpr double selectionOpacity = 0.45;

// Set on a block that goes on with the paragraph of the block before it: a piece of a long paragraph.
constexpr int continuesParagraph = QTextFormat::UserProperty + 0x4c50;

bool continues(const QTextBlock &block)
{
    return block.isValid() && block.blockFormat().boolProperty(continuesParagraph);
}

// What a new paragraph of a block's format is: no piece, and a direction of its own.
QTextBlockFormat paragraphFormat(QTextBlockFormat format)
{
    format.clearProperty(continuesParagraph);
    format.clearProperty(QTextFormat::LayoutDirection);
    return format;
}

// Characters as QTextDocument::toPlainText gives them.
QString asPlainText(QString text)
{
    for (QChar &character : text) {
        switch (character.unicode()) {
        case 0xfdd0: // the beginning and the end of a frame
        case 0xfdd1:
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator: character = QLatin1Char('\n'); break;
        case QChar::Nbsp: character = QLatin1Char(' '); break;
        default: break;
        }
    }
    return text;
}

// Inserts text at the cursor, each line break (as QTextCursor::insertText reads them) a new paragraph.
void insertLines(QTextCursor &cursor, const QString &text)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        const QChar character = end ? QChar() : text.at(i);
        if (!end && character != QLatin1Char('\n') && character != QLatin1Char('\r')
            && character != QChar::ParagraphSeparator)
            continue;
        if (i > start)
            cursor.insertText(text.mid(start, i - start));
        if (end)
            break;
        cursor.insertBlock(paragraphFormat(cursor.blockFormat()));
        if (character == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
}

} // namespace

bool PlainTextEditor::readsTheSameUnshaped(const QString &text)
{
    // Qt's unshaped layout draws joining scripts (Arabic and the like) as loose letters, leaves
    // combining marks unplaced and breaks emoji sequences: only these scripts are left to it.
    for (const QChar character : text) {
        switch (character.script()) {
        case QChar::Script_Common:
        case QChar::Script_Latin:
        case QChar::Script_Greek:
        case QChar::Script_Cyrillic:
        case QChar::Script_Han:
        case QChar::Script_Hiragana:
        case QChar::Script_Katakana:
            continue;
        default:
            return false;
        }
    }
    return true;
}

PlainTextEditor::PlainTextEditor(double fontSize, QWidget *parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
    // Tab walks the window's controls, as it does everywhere else; Ctrl+Tab types a tab.
    setTabChangesFocus(true);
    setUndoRedoEnabled(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);

    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Window, Qt::transparent);
    colours.setColor(QPalette::Text, Theme::primaryText);
    colours.setColor(QPalette::Highlight, Theme::systemBlue.withAlpha(selectionOpacity));
    colours.setColor(QPalette::HighlightedText, Theme::primaryText);
    setPalette(colours);

    const QFont editorFont = Theme::font(fontSize);
    setFont(editorFont);
    document()->setDefaultFont(editorFont);
    document()->setDocumentMargin(0);
    connect(this, &QTextEdit::textChanged, viewport(), qOverload<>(&QWidget::update));
    connect(document(), &QTextDocument::contentsChanged, this, &PlainTextEditor::followLengthForShaping);
    connect(document(), &QTextDocument::contentsChange, this, &PlainTextEditor::fitLongParagraphsSoon);
    connect(this, &QTextEdit::cursorPositionChanged, this, &PlainTextEditor::keepShapingAtCaret);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &PlainTextEditor::keepTopLineWhole);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &PlainTextEditor::keepTopLineWhole);
}

QString PlainTextEditor::toPlainText() const
{
    return textBetween(0, document()->characterCount() - 1);
}

QString PlainTextEditor::textBetween(int from, int to) const
{
    QString text;
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        if (block.position() > from && !continues(block))
            text += QLatin1Char('\n');
        const int start = std::max(from, block.position()) - block.position();
        const int end = std::min(to, block.position() + block.length() - 1) - block.position();
        if (end > start)
            text += block.text().mid(start, end - start);
    }
    return asPlainText(text);
}

qsizetype PlainTextEditor::plainTextLength() const
{
    return plainTextLength(0, document()->characterCount() - 1);
}

qsizetype PlainTextEditor::plainTextLength(int from, int to) const
{
    qsizetype length = std::max(to - from, 0);
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        if (block.position() > from && continues(block))
            --length;
    }
    return length;
}

void PlainTextEditor::setPlainText(const QString &text)
{
    {
        // One change reported, with the text as it ends: never the empty one in between.
        const QSignalBlocker quiet(this);
        const bool undo = document()->isUndoRedoEnabled();
        m_fitting = true;
        QTextEdit::setPlainText(QString());
        document()->setUndoRedoEnabled(false);
        QTextCursor cursor(document());
        // Cut before anything is laid out: a paragraph of 100,000 characters is never laid out whole.
        cursor.beginEditBlock();
        insertLines(cursor, text);
        fitLongParagraphs(0, cursor.position());
        cursor.endEditBlock();
        document()->setUndoRedoEnabled(undo);
        m_fitting = false;
        QTextCursor start(document());
        setTextCursor(start);
        // The caret may not have moved: the new text's first piece keeps its shaping all the same.
        keepShapingAtCaret();
    }
    emit textChanged();
}

void PlainTextEditor::insertTyped(const QString &text)
{
    QTextCursor cursor = textCursor();
    const int from = cursor.selectionStart();
    m_fitting = true;
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    insertLines(cursor, text);
    fitLongParagraphs(from, cursor.position());
    cursor.endEditBlock();
    m_fitting = false;
    setTextCursor(cursor);
}

void PlainTextEditor::fitLongParagraphs(int from, int to)
{
    QTextDocument *text = document();
    QTextBlock first = text->findBlock(from);
    while (continues(first))
        first = first.previous();
    if (!first.isValid())
        return;
    // Every other cursor (the caret among them) follows the changes made through this one.
    QTextCursor fitter(text);
    int position = first.position();
    while (position < text->characterCount()) {
        const QTextBlock block = text->findBlock(position);
        if (!block.isValid() || (block.position() > to && !continues(block)))
            break;
        if (continues(block) && !block.previous().isValid()) {
            // The paragraphs before it were removed: it starts one now.
            fitter.setPosition(block.position());
            fitter.setBlockFormat(paragraphFormat(block.blockFormat()));
        } else if (continues(block)) {
            const QTextBlock previous = block.previous();
            // An empty piece, or one after an empty line, would show as an empty line of its own.
            if (previous.length() == 1 || block.length() == 1
                || previous.length() + block.length() - 2 < LongParagraphs::mergedLength) {
                position = previous.position();
                fitter.setPosition(block.position());
                fitter.deletePreviousChar();
                --to;
                continue;
            }
        }
        const QString blockText = block.text();
        const QList<qsizetype> cuts = LongParagraphs::cuts(blockText);
        if (!cuts.isEmpty()) {
            QTextBlock paragraph = block;
            while (continues(paragraph))
                paragraph = paragraph.previous();
            QTextBlockFormat piece = block.blockFormat();
            piece.setProperty(continuesParagraph, true);
            // Each piece in the paragraph's direction, as the paragraph would show it.
            piece.setLayoutDirection(paragraph.textDirection());
            for (auto cut = cuts.crbegin(); cut != cuts.crend(); ++cut) {
                fitter.setPosition(block.position() + int(*cut));
                fitter.insertBlock(piece);
            }
            to += int(cuts.size());
        }
        position = block.position() + int(blockText.size() + cuts.size()) + 1;
    }
}

void PlainTextEditor::fitLongParagraphsSoon(int position, int charsRemoved, int charsAdded)
{
    Q_UNUSED(charsRemoved);
    if (m_fitting)
        return;
    if (m_fitPending) {
        m_fitFrom = std::min(m_fitFrom, position);
        m_fitTo = std::max(m_fitTo, position + charsAdded);
        return;
    }
    m_fitPending = true;
    m_fitFrom = position;
    m_fitTo = position + charsAdded;
    QTimer::singleShot(0, this, [this] {
        m_fitPending = false;
        const int end = document()->characterCount() - 1;
        QTextCursor cursor = textCursor();
        m_fitting = true;
        cursor.joinPreviousEditBlock();
        fitLongParagraphs(std::clamp(m_fitFrom, 0, end), std::clamp(m_fitTo, 0, end));
        cursor.endEditBlock();
        m_fitting = false;
    });
}

bool PlainTextEditor::deleteAcrossPieces(QKeyEvent *event)
{
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection())
        return false;
    if (event->key() == Qt::Key_Backspace && cursor.atBlockStart() && continues(cursor.block())) {
        cursor.movePosition(QTextCursor::PreviousCharacter);
        cursor.deletePreviousChar();
    } else if (event->key() == Qt::Key_Delete && cursor.atBlockEnd() && continues(cursor.block().next())) {
        cursor.movePosition(QTextCursor::NextCharacter);
        cursor.deleteChar();
    } else {
        return false;
    }
    setTextCursor(cursor);
    event->accept();
    return true;
}

void PlainTextEditor::keepTopLineWhole()
{
    if (m_keepingTopLineWhole)
        return;
    QScrollBar *bar = verticalScrollBar();
    const int value = bar->value();
    int hidden = 0;
    const QTextBlock block = value > 0 ? cursorForPosition(QPoint(0, 0)).block() : QTextBlock();
    if (block.isValid() && block.layout()) {
        const double blockTop = document()->documentLayout()->blockBoundingRect(block).top();
        for (int index = 0; index < block.layout()->lineCount(); ++index) {
            const QTextLine line = block.layout()->lineAt(index);
            const int top = int(std::floor(blockTop + line.y()));
            const int bottom = int(std::ceil(blockTop + line.y() + line.height()));
            if (bottom <= value)
                continue;
            if (top >= value)
                break;
            // Shown whole when the caret's line stays whole; else scrolled out of view as far as
            // the text goes, and what still shows of it left undrawn.
            const QRect caret = cursorRect().translated(0, value);
            const int whole = caret.bottom() < top + viewport()->height() ? top : std::min(bottom, bar->maximum());
            m_keepingTopLineWhole = true;
            bar->setValue(whole);
            m_keepingTopLineWhole = false;
            hidden = std::max(0, bottom - whole);
            if (whole == top)
                hidden = 0;
            break;
        }
    }
    if (hidden > 0)
        viewport()->setMask(QRegion(0, hidden, viewport()->width(), viewport()->height() - hidden));
    else if (!viewport()->mask().isEmpty())
        viewport()->clearMask();
}

void PlainTextEditor::keepShapingAtCaret()
{
    const QTextBlock block = textCursor().block();
    if (!block.isValid())
        return;
    if (!m_shapingKeptAt.isNull() && m_shapingKeptAt.document() == document()) {
        const QTextBlock kept = m_shapingKeptAt.block();
        if (kept == block && block.layout()->cacheEnabled())
            return;
        // The kept block may have been cut in two since: its neighbours let go as well.
        for (const QTextBlock &other : {kept.previous(), kept, kept.next()}) {
            if (other.isValid() && other != block)
                other.layout()->setCacheEnabled(false);
        }
    }
    block.layout()->setCacheEnabled(true);
    m_shapingKeptAt = QTextCursor(block);
}

void PlainTextEditor::followLengthForShaping()
{
    // Each keystroke lays its whole paragraph out again, and shaping (kerning, ligatures) made that
    // several frames long for a paragraph of tens of thousands of characters. A text that long goes
    // unshaped when every character of it reads the same without shaping.
    const bool unshapedWanted = plainTextLength() > unshapedTextLength && readsTheSameUnshaped(toPlainText());
    QFont editorFont = font();
    const bool unshaped = editorFont.styleStrategy() & QFont::PreferNoShaping;
    if (unshapedWanted == unshaped)
        return;
    const int strategy = unshapedWanted ? editorFont.styleStrategy() | QFont::PreferNoShaping
                                        : editorFont.styleStrategy() & ~QFont::PreferNoShaping;
    editorFont.setStyleStrategy(QFont::StyleStrategy(strategy));
    setFont(editorFont);
    document()->setDefaultFont(editorFont);
}

void PlainTextEditor::setPlaceholder(const QString &text, double fontSize, std::optional<double> top,
                                     PlaceholderRule rule)
{
    m_placeholder = text;
    m_placeholderFontSize = fontSize;
    m_placeholderTop = top;
    m_placeholderRule = rule;
    viewport()->update();
}

bool PlainTextEditor::isShowingPlaceholder() const
{
    if (m_placeholder.isEmpty())
        return false;
    if (m_placeholderRule == PlaceholderRule::whenEmpty)
        return document()->isEmpty();
    return toPlainText().trimmed().isEmpty();
}

void PlainTextEditor::setVerticalInset(double inset)
{
    m_inset = inset;
    QTextFrameFormat format = document()->rootFrame()->frameFormat();
    format.setTopMargin(inset);
    format.setBottomMargin(inset);
    format.setLeftMargin(0);
    format.setRightMargin(0);
    document()->rootFrame()->setFrameFormat(format);
}

double PlainTextEditor::measuredHeight(double enough) const
{
    QTextDocument *text = document();
    QAbstractTextDocumentLayout *layout = text->documentLayout();
    if (!layout)
        return 0;
    // Setting the width lays the whole document out again even when it is unchanged: only a new
    // width is set, so a keystroke lays out only the paragraph it changed.
    if (text->textWidth() != viewport()->width())
        text->setTextWidth(viewport()->width());
    if (std::isfinite(enough)) {
        // A block's place needs the text laid out only up to that block.
        for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
            const double bottom = layout->blockBoundingRect(block).bottom();
            if (bottom > enough)
                return std::ceil(bottom);
        }
    }
    return std::ceil(text->size().height());
}

double PlainTextEditor::lineHeight() const
{
    const QFontMetricsF metrics(font());
    return std::ceil(metrics.ascent() + metrics.descent() + metrics.leading());
}

void PlainTextEditor::replaceTextIfDifferent(const QString &text)
{
    if (toPlainText() == text)
        return;
    const double inset = m_inset;
    setPlainText(text);
    setVerticalInset(inset);
    moveCursor(QTextCursor::End);
}

void PlainTextEditor::requestFocusSoon()
{
    // Already holding it (the card's second request at each opening, after the window manager's
    // answer): no turn of the loop for nothing.
    if (hasFocus())
        return;
    QTimer::singleShot(0, this, [editor = QPointer<PlainTextEditor>(this)] {
        if (!editor || !editor->isVisible())
            return;
        if (editor->hasFocus())
            return;
        editor->setFocus(Qt::OtherFocusReason);
    });
}

void PlainTextEditor::commitComposition()
{
    if (!m_composing)
        return;
    QGuiApplication::inputMethod()->commit();
    m_composing = false;
}

bool PlainTextEditor::isTypedTab(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return event.key() == Qt::Key_Tab && modifiers == Qt::ControlModifier;
}

void PlainTextEditor::keyPressEvent(QKeyEvent *event)
{
    handleKey(event, nullptr);
}

void PlainTextEditor::handleKey(QKeyEvent *event, const std::function<void()> *callback)
{
    if (!callback) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // A plain line feed, never the editor's soft line separator.
            insertTyped(QStringLiteral("\n"));
            event->accept();
            return;
        }
        if (deleteAcrossPieces(event))
            return;
        if (isTypedTab(*event)) {
            textCursor().insertText(QStringLiteral("\t"));
            event->accept();
            return;
        }
        QTextEdit::keyPressEvent(event);
        return;
    }
    commitComposition();
    event->accept();
    if (*callback)
        (*callback)();
}

void PlainTextEditor::inputMethodEvent(QInputMethodEvent *event)
{
    m_composing = !event->preeditString().isEmpty();
    QTextEdit::inputMethodEvent(event);
    viewport()->update();
}

bool PlainTextEditor::canInsertFromMimeData(const QMimeData *source) const
{
    return source && source->hasText();
}

void PlainTextEditor::insertFromMimeData(const QMimeData *source)
{
    if (!source || source->formats().isEmpty() || !source->hasText())
        return;
    insertTyped(source->text());
    ensureCursorVisible();
}

QMimeData *PlainTextEditor::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    for (QTextBlock block = document()->findBlock(cursor.selectionStart());
         block.isValid() && block.position() <= cursor.selectionEnd(); block = block.next()) {
        if (block.position() > cursor.selectionStart() && continues(block)) {
            // The selection crosses the seam of two pieces: copied as typed.
            auto *data = new QMimeData;
            data->setText(textBetween(cursor.selectionStart(), cursor.selectionEnd()));
            return data;
        }
    }
    return QTextEdit::createMimeDataFromSelection();
}

void PlainTextEditor::pasteFrom(const QMimeData &source)
{
    if (isReadOnly())
        return;
    insertFromMimeData(&source);
    ensureCursorVisible();
}

// QWidget's own focus-in repaints the whole editor, for a focus frame this frameless editor does not
// draw, and with it every layer of the card under it; the caret asks for its own few pixels.
void PlainTextEditor::focusInEvent(QFocusEvent *event)
{
    const bool updatesWereDisabled = testAttribute(Qt::WA_UpdatesDisabled);
    setAttribute(Qt::WA_UpdatesDisabled, true);
    QTextEdit::focusInEvent(event);
    setAttribute(Qt::WA_UpdatesDisabled, updatesWereDisabled);
}

void PlainTextEditor::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    keepTopLineWhole();
}

void PlainTextEditor::paintEvent(QPaintEvent *event)
{
    QTextEdit::paintEvent(event);
    if (!isShowingPlaceholder() || m_composing)
        return;
    QPainter painter(viewport());
    const QFont placeholderFont = Theme::font(m_placeholderFontSize);
    const double top =
        m_placeholderTop.value_or(m_inset + (lineHeight() - TextBlock::lineHeight(placeholderFont)) / 2);
    m_placeholderLine.line(m_placeholder, placeholderFont, viewport()->width())
        .paint(painter, QPointF(0, top), Theme::secondaryText);
}

} // namespace tallowmark

#include "moc_PlainTextEditor.cpp"
