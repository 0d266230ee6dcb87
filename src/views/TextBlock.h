#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

class QPainter;
class QPointF;

namespace tallowmark {

// Text wrapped to a width and cut to a number of lines, the last kept line ending in "…" when text
// is left over. Line breaks in the text start new lines.
struct TextBlock {
    struct Line {
        QString text;
        double baseline = 0; // from the block's top
        double width = 0;
    };

    QList<Line> lines;
    QFont font;
    double height = 0;
    double width = 0; // of the widest line
    bool elided = false;
    // Every digit stands in a cell as wide as the widest digit, so figures line up and a count
    // keeps its width as it changes (the font's own tabular figures, which Qt cannot ask for here).
    bool tabularFigures = false;

    // maxLines 0 means no limit.
    static TextBlock layout(const QString &text, const QFont &font, double width, int maxLines);
    // One line, elided at its end to the width.
    static TextBlock singleLine(const QString &text, const QFont &font, double width);
    // The width of the text on one line, unelided.
    static double naturalWidth(const QString &text, const QFont &font);
    // One line with tabular figures, not elided, and its width.
    static TextBlock tabularLine(const QString &text, const QFont &font);
    static double tabularWidth(const QString &text, const QFont &font);
    static double lineHeight(const QFont &font);
    // Painting keeps each line's shaped glyphs for the next paint of it; a closed window keeps those of
    // the `lines` it drew last. Every saved text adds its own, so they would otherwise fill the bound.
    static void keepOnlyRecentShapes(int lines);

    void paint(QPainter &painter, const QPointF &topLeft, const QColor &color) const;
    // Each line ending at topRight's x, as a right-to-left layout sets it.
    void paintRightAligned(QPainter &painter, const QPointF &topRight, const QColor &color) const;
};

// One line (TextBlock::singleLine) kept while its text, font and width stay: laying it out shapes the
// text, which a paint of the same line need not do again.
class KeptLine {
public:
    const TextBlock &line(const QString &text, const QFont &font, double width);

private:
    QString m_text;
    QFont m_font;
    double m_width = -1;
    TextBlock m_line;
};

} // namespace tallowmark
