#pragma once

#include "views/TextBlock.h"
#include "views/Tint.h"

#include <QTextCursor>
#include <QTextEdit>

#include <functional>
#include <limits>
#include <optional>

namespace tallowmark {

// The plain-text editor inside the card's composers: no frame, no background, no scroll bars (the
// text still scrolls with the caret), plain text only, light text and caret, a placeholder, and a
// top and bottom inset that belongs to the text (it scrolls with it). Tab moves on to the next
// control; Ctrl+Tab types a tab character.
class PlainTextEditor : public QTextEdit {
    Q_OBJECT

public:
    enum class PlaceholderRule { whenEmpty, whenBlank };

    explicit PlainTextEditor(double fontSize, QWidget *parent = nullptr);

    // A placeholder without a top is drawn where the first line of text would stand.
    void setPlaceholder(const QString &text, double fontSize, std::optional<double> top, PlaceholderRule rule);
    bool isShowingPlaceholder() const;

    double verticalInset() const { return m_inset; }
    void setVerticalInset(double inset);
    // The laid-out text's height with its insets, rounded up. Once the text passes `enough` the rest
    // is not laid out for the answer, which then only tells that the text is taller than that.
    double measuredHeight(double enough = std::numeric_limits<double>::infinity()) const;
    // The font's line height, rounded up.
    double lineHeight() const;

    // Replaces the whole text only when it differs, keeping the caret at the end.
    void replaceTextIfDifferent(const QString &text);

    // The text as typed. A long paragraph is held as several blocks for layout (LongParagraphs): these
    // stand in for QTextEdit's own, which would see a line break at each piece's end.
    QString toPlainText() const;
    void setPlainText(const QString &text);
    // The length of the text as typed, in UTF-16 units; and of its part between two positions.
    qsizetype plainTextLength() const;
    qsizetype plainTextLength(int from, int to) const;
    // Inserts text at the caret as typed: each line break starts a paragraph of its own.
    void insertTyped(const QString &text);

    // Moves keyboard focus here one event-loop turn later, when the editor is shown in a window and
    // does not hold the focus already.
    void requestFocusSoon();

    // Ctrl+Tab, the key that types a tab character (Tab itself moves to the next control).
    static bool isTypedTab(const QKeyEvent &event);

    // Whether an input method is composing text here now.
    bool isComposing() const { return m_composing; }
    // Hands the composition in progress to the text, so that a save sees what the user wrote.
    void commitComposition();

    // Inserts what a paste read from the clipboard, as the editor's own paste would.
    void pasteFrom(const QMimeData &source);
    // A paste whose text is longer than an item holds: whether this editor told the user itself.
    virtual bool refusePasteTooLong() { return false; }
    // A paste is receiving an image with no text beside it (true), and it has ended (false, after what
    // it brought went in).
    virtual void receivingPastedImage(bool receiving) { static_cast<void>(receiving); }

    // Past this many characters a text that reads the same unshaped is laid out without shaping.
    static constexpr int unshapedTextLength = 20'000;
    static bool readsTheSameUnshaped(const QString &text);

protected:
    // Carries out a key rule's decision: without a callback to run, the editor's own handling (Return
    // breaks the line with a plain line feed); with one, the key is taken, any composition in progress
    // is handed to the text first (X11 input methods see keys before we do, so a Return that reaches
    // us must not lose what is being composed), and the callback runs when it is set.
    void handleKey(QKeyEvent *event, const std::function<void()> *callback);

    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    // Plain text only, and nothing at all from a clipboard that nobody owns: Qt 6.4's own insertion
    // reads the first of the source's formats without asking whether there is one, and crashes.
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    void followLengthForShaping();
    // Keeps the shaped text of the caret's paragraph piece between its layout and its paints: Qt
    // shapes a piece again at each paint otherwise, several times per keystroke, and shaping a piece
    // of thousands of Arabic characters costs milliseconds.
    void keepShapingAtCaret();
    // The text between two positions, the pieces of a long paragraph joined again.
    QString textBetween(int from, int to) const;
    // Cuts the paragraphs around the changed positions into pieces, and joins pieces grown short,
    // inside the caller's edit.
    void fitLongParagraphs(int from, int to);
    // After a change made elsewhere (an input method, Qt's own editing): fitted one turn later, as
    // part of the same step of undo.
    void fitLongParagraphsSoon(int position, int charsRemoved, int charsAdded);
    // Backspace and Delete at the seam of two pieces remove a character, as they would without it.
    bool deleteAcrossPieces(QKeyEvent *event);
    // A line the top edge cuts through (the text scrolls by pixels, and its insets scroll with it) is
    // scrolled into view whole where the caret's line stays whole, else out of view as far as the
    // text goes, and what still shows of it is not drawn: a field a few lines high reads from a
    // line's start.
    void keepTopLineWhole();

    QString m_placeholder;
    // The placeholder as laid out at the last paint.
    KeptLine m_placeholderLine;
    double m_placeholderFontSize = 0;
    std::optional<double> m_placeholderTop;
    PlaceholderRule m_placeholderRule = PlaceholderRule::whenEmpty;
    double m_inset = 0;
    bool m_composing = false;
    bool m_fitting = false;
    bool m_fitPending = false;
    bool m_keepingTopLineWhole = false;
    int m_fitFrom = 0;
    int m_fitTo = 0;
    // In the block whose shaping is kept; it follows the edits, as every cursor does.
    QTextCursor m_shapingKeptAt;
};

} // namespace tallowmark
