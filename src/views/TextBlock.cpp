#include "views/TextBlock.h"

#include <QCache>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tallowmark {

namespace {

QString withLineSeparators(QString text)
{
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    return text;
}

QString flattened(QString text)
{
    text.replace(QChar::LineSeparator, QLatin1Char(' '));
    return text;
}

// No character a line can show is narrower than a pixel, so `lines` lines of `width` never show
// more than this many: a long text is cut to it before anything measures or shapes it, which keeps
// a note of megabytes as cheap to lay out as a short one.
qsizetype shownLengthBound(double width, int lines)
{
    return qsizetype(std::ceil(std::max(width, 1.0)) + 1) * std::max(lines, 1);
}

// The text up to the bound, never splitting a surrogate pair.
QString shownPrefix(const QString &text, qsizetype bound, bool *cut)
{
    *cut = text.size() > bound;
    if (!*cut)
        return text;
    if (text.at(bound - 1).isHighSurrogate())
        --bound;
    return text.left(bound);
}

// Ends the line with "…", shortened until both fit the width.
QString withEllipsis(QString line, const QFontMetricsF &metrics, double width)
{
    const QString ellipsis(QChar(0x2026));
    while (!line.isEmpty() && metrics.horizontalAdvance(line + ellipsis) > width)
        line.chop(line.size() > 1 && line.at(line.size() - 2).isHighSurrogate() ? 2 : 1);
    return line + ellipsis;
}

} // namespace

double TextBlock::lineHeight(const QFont &font)
{
    return std::ceil(QFontMetricsF(font).height());
}

double TextBlock::naturalWidth(const QString &text, const QFont &font)
{
    return std::ceil(QFontMetricsF(font).horizontalAdvance(flattened(withLineSeparators(text))));
}

namespace {

double digitCell(const QFontMetricsF &metrics)
{
    double widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(digit)));
    return widest;
}

// Calls draw(piece, x) for each run of the line: a digit alone in its cell, other text as one run.
template <typename Draw>
double tabularRuns(const QString &text, const QFontMetricsF &metrics, Draw draw)
{
    const double cell = digitCell(metrics);
    double x = 0;
    qsizetype runStart = 0;
    const auto flushRun = [&](qsizetype end) {
        if (end > runStart) {
            const QString run = text.mid(runStart, end - runStart);
            draw(run, x);
            x += metrics.horizontalAdvance(run);
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!text.at(i).isDigit())
            continue;
        flushRun(i);
        const QString digit(text.at(i));
        draw(digit, x + (cell - metrics.horizontalAdvance(digit)) / 2);
        x += cell;
        runStart = i + 1;
    }
    flushRun(text.size());
    return x;
}

} // namespace

double TextBlock::tabularWidth(const QString &text, const QFont &font)
{
    return std::ceil(tabularRuns(flattened(withLineSeparators(text)), QFontMetricsF(font), [](const QString &, double) {}));
}

TextBlock TextBlock::tabularLine(const QString &text, const QFont &font)
{
    TextBlock block;
    block.font = font;
    block.tabularFigures = true;
    const QFontMetricsF metrics(font);
    Line line;
    line.text = flattened(withLineSeparators(text));
    line.width = tabularRuns(line.text, metrics, [](const QString &, double) {});
    line.baseline = metrics.ascent();
    block.lines.append(line);
    block.width = line.width;
    block.height = lineHeight(font);
    return block;
}

TextBlock TextBlock::layout(const QString &text, const QFont &font, double width, int maxLines)
{
    TextBlock block;
    block.font = font;
    const QFontMetricsF metrics(font);
    const double lineStep = lineHeight(font);
    bool cut = false;
    const QString prepared =
        withLineSeparators(maxLines > 0 ? shownPrefix(text, shownLengthBound(width, maxLines), &cut) : text);
    if (prepared.isEmpty() || width <= 0)
        return block;

    QTextLayout layout(prepared, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        const bool lastAllowed = maxLines > 0 && block.lines.size() + 1 == maxLines;
        const qsizetype start = line.textStart();
        const qsizetype end = start + line.textLength();
        Line entry;
        entry.baseline = y + metrics.ascent();
        if (lastAllowed && end < prepared.size()) {
            entry.text = metrics.elidedText(flattened(prepared.mid(start)), Qt::ElideRight, width);
            block.elided = true;
        } else {
            QString piece = prepared.mid(start, end - start);
            while (!piece.isEmpty() && (piece.back() == QChar::LineSeparator || piece.back().isSpace()))
                piece.chop(1);
            entry.text = piece;
        }
        entry.width = std::min(width, metrics.horizontalAdvance(entry.text));
        block.width = std::max(block.width, entry.width);
        block.lines.append(entry);
        y += lineStep;
        if (lastAllowed)
            break;
    }
    layout.endLayout();
    // The text went on past what was laid out: the last line says so.
    if (cut && !block.elided && !block.lines.isEmpty()) {
        Line &last = block.lines.last();
        last.text = withEllipsis(last.text, metrics, width);
        last.width = std::min(width, metrics.horizontalAdvance(last.text));
        block.width = std::max(block.width, last.width);
        block.elided = true;
    }
    block.height = y;
    return block;
}

TextBlock TextBlock::singleLine(const QString &text, const QFont &font, double width)
{
    TextBlock block;
    block.font = font;
    const QFontMetricsF metrics(font);
    bool cut = false;
    const QString flat = flattened(withLineSeparators(shownPrefix(text, shownLengthBound(width, 1), &cut)));
    Line line;
    line.text = metrics.elidedText(flat, Qt::ElideRight, std::max(0.0, width));
    if (cut && line.text == flat)
        line.text = withEllipsis(flat, metrics, std::max(0.0, width));
    block.elided = line.text != flat;
    line.width = metrics.horizontalAdvance(line.text);
    line.baseline = metrics.ascent();
    block.lines.append(line);
    block.width = line.width;
    block.height = lineHeight(font);
    return block;
}

namespace {

// A line's text as shaped for a font, a device's resolution and a direction.
struct ShapedKey {
    QString text;
    QFont font;
    int dpi = 0;
    Qt::LayoutDirection direction = Qt::LeftToRight;

    bool operator==(const ShapedKey &) const = default;
};

size_t qHash(const ShapedKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.font, key.dpi, int(key.direction));
}

constexpr int keptShapedLines = 2048;

QCache<ShapedKey, QList<QGlyphRun>> &shapedLines()
{
    static QCache<ShapedKey, QList<QGlyphRun>> lines(keptShapedLines);
    return lines;
}

// The glyphs of the text as drawText would place them, the baseline at y 0.
QList<QGlyphRun> shaped(const QString &text, const QFont &font, Qt::LayoutDirection direction)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(direction);
    // From x 0 in either direction, as drawText sets a line.
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(std::numeric_limits<int>::max() / 256.0);
        line.setPosition(QPointF(0, -line.ascent()));
    }
    layout.endLayout();
    return layout.glyphRuns();
}

// drawText shapes its text at every call; the card draws the same lines at each opening, so their
// glyphs are kept and only drawn.
void drawShaped(QPainter &painter, const QPointF &baseline, const QString &text)
{
    if (text.isEmpty())
        return;
    const QFont &font = painter.font();
    // drawGlyphRun places a struck-out or underlined line's stroke a pixel off drawText's; a device
    // that keeps texts rather than pixels (a test's recorder) is given the text itself.
    const QPaintEngine *engine = painter.paintEngine();
    if (font.strikeOut() || font.underline() || font.overline() || (engine && engine->type() == QPaintEngine::User)) {
        painter.drawText(baseline, text);
        return;
    }
    QCache<ShapedKey, QList<QGlyphRun>> &cache = shapedLines();
    ShapedKey key{text, font, painter.device() ? painter.device()->logicalDpiY() : 0,
                  painter.layoutDirection()};
    const QList<QGlyphRun> *runs = cache.object(key);
    if (!runs) {
        auto *made = new QList<QGlyphRun>(shaped(text, key.font, key.direction));
        runs = made;
        cache.insert(std::move(key), made);
    }
    // drawText starts a line at x cut to 1/64 of a pixel; the glyphs land on the same fractions of
    // device pixels only from the same start (at a scale of 2 a glyph drawn a fraction off shows).
    const QPointF start(std::trunc(baseline.x() * 64) / 64, baseline.y());
    for (const QGlyphRun &run : *runs)
        painter.drawGlyphRun(start, run);
}

} // namespace

void TextBlock::keepOnlyRecentShapes(int lines)
{
    // Lowering the bound lets go of the least recently drawn first.
    shapedLines().setMaxCost(std::clamp(lines, 0, keptShapedLines));
    shapedLines().setMaxCost(keptShapedLines);
}

void TextBlock::paintRightAligned(QPainter &painter, const QPointF &topRight, const QColor &color) const
{
    for (const Line &line : lines) {
        TextBlock one = *this;
        one.lines = {line};
        one.paint(painter, QPointF(topRight.x() - line.width, topRight.y()), color);
    }
}

void TextBlock::paint(QPainter &painter, const QPointF &topLeft, const QColor &color) const
{
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    for (const Line &line : lines) {
        const double baseline = topLeft.y() + line.baseline;
        // A line reads in its own direction, whichever way the window is laid out ("5 memories" stays
        // so in a right-to-left window).
        painter.setLayoutDirection(line.text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        if (!tabularFigures) {
            drawShaped(painter, QPointF(topLeft.x(), baseline), line.text);
            continue;
        }
        tabularRuns(line.text, QFontMetricsF(font), [&](const QString &piece, double x) {
            drawShaped(painter, QPointF(topLeft.x() + x, baseline), piece);
        });
    }
    painter.restore();
}

const TextBlock &KeptLine::line(const QString &text, const QFont &font, double width)
{
    if (width != m_width || text != m_text || font != m_font) {
        m_line = TextBlock::singleLine(text, font, width);
        m_text = text;
        m_font = font;
        m_width = width;
    }
    return m_line;
}

} // namespace tallowmark
