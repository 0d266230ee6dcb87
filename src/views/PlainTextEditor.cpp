#include "views/PlainTextEditor.h"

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
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTimer>

#include <cmath>

namespace tallowmark {

namespace {

// A soft selection colour that keeps the light text readable.
constexpr double selectionOpacity = 0.45;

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
}

void PlainTextEditor::followLengthForShaping()
{
    // Each keystroke lays its whole paragraph out again, and shaping (kerning, ligatures) made that
    // several frames long for a paragraph of tens of thousands of characters. A text that long goes
    // unshaped when every character of it reads the same without shaping.
    const bool unshapedWanted = document()->characterCount() > unshapedTextLength
                                && readsTheSameUnshaped(toPlainText());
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
            textCursor().insertText(QStringLiteral("\n"));
            event->accept();
            return;
        }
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
    insertPlainText(source->text());
    ensureCursorVisible();
}

void PlainTextEditor::pasteFrom(const QMimeData &source)
{
    if (isReadOnly())
        return;
    insertFromMimeData(&source);
    ensureCursorVisible();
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
    TextBlock::singleLine(m_placeholder, placeholderFont, viewport()->width())
        .paint(painter, QPointF(0, top), Theme::secondaryText);
}

} // namespace tallowmark
