#include "views/Painting.h"

#include <QCache>
#include <QImage>
#include <QPainter>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace tallowmark::Painting {

namespace {

QPainterPath roundedPath(const QRectF &rect, double radius)
{
    QPainterPath path;
    const double r = std::min(radius, std::min(rect.width(), rect.height()) / 2);
    path.addRoundedRect(rect, r, r);
    return path;
}

// One horizontal or vertical pass of a box blur over the alpha channel.
void boxBlurAlpha(std::vector<float> &alpha, int width, int height, int radius, bool horizontal)
{
    std::vector<float> out(alpha.size());
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    const auto at = [&](int line, int i) -> float & {
        return horizontal ? alpha[std::size_t(line) * width + i] : alpha[std::size_t(i) * width + line];
    };
    const auto outAt = [&](int line, int i) -> float & {
        return horizontal ? out[std::size_t(line) * width + i] : out[std::size_t(i) * width + line];
    };
    const float scale = 1.0f / float(2 * radius + 1);
    for (int line = 0; line < lines; ++line) {
        float sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < length) ? at(line, i) : 0.0f;
        for (int i = 0; i < length; ++i) {
            outAt(line, i) = sum * scale;
            const int leaving = i - radius;
            const int entering = i + radius + 1;
            if (leaving >= 0)
                sum -= at(line, leaving);
            if (entering < length)
                sum += at(line, entering);
        }
    }
    alpha.swap(out);
}

QImage blurredShape(QSize shapePixels, double cornerPixels, int blurPixels, const QColor &color)
{
    const int margin = blurPixels * 3 + 2;
    const int width = shapePixels.width() + 2 * margin;
    const int height = shapePixels.height() + 2 * margin;
    QImage mask(width, height, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawPath(roundedPath(QRectF(margin, margin, shapePixels.width(), shapePixels.height()), cornerPixels));
    }
    std::vector<float> alpha(std::size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        const uchar *line = mask.constScanLine(y);
        for (int x = 0; x < width; ++x)
            alpha[std::size_t(y) * width + x] = line[x] / 255.0f;
    }
    // Three box passes come close to a Gaussian of the same reach.
    const int box = std::max(1, blurPixels / 2);
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurAlpha(alpha, width, height, box, true);
        boxBlurAlpha(alpha, width, height, box, false);
    }
    QImage result(width, height, QImage::Format_ARGB32_Premultiplied);
    const float a = float(color.alphaF());
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const float coverage = alpha[std::size_t(y) * width + x] * a;
            const int alpha8 = int(std::lround(coverage * 255.0f));
            line[x] = qPremultiply(qRgba(color.red(), color.green(), color.blue(), alpha8));
        }
    }
    return result;
}

} // namespace

void fillRounded(QPainter &painter, const QRectF &rect, double radius, const QBrush &brush)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawPath(roundedPath(rect, radius));
    painter.restore();
}

void strokeRounded(QPainter &painter, const QRectF &rect, double radius, const QBrush &brush, double width)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(brush, width));
    painter.setBrush(Qt::NoBrush);
    const double half = width / 2;
    painter.drawPath(roundedPath(rect.adjusted(half, half, -half, -half), std::max(0.0, radius - half)));
    painter.restore();
}

void paintShadow(QPainter &painter, const QRectF &shape, double cornerRadius, const Tint &color, double radius,
                 double offsetY)
{
    if (shape.isEmpty() || color.alpha <= 0)
        return;
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels(int(std::lround(shape.width() * ratio)), int(std::lround(shape.height() * ratio)));
    const int blurPixels = std::max(1, int(std::lround(radius * ratio)));
    const QColor qcolor = color;
    const QString key = QString::number(pixels.width()) + QLatin1Char('x') + QString::number(pixels.height())
        + QLatin1Char('r') + QString::number(cornerRadius * ratio) + QLatin1Char('b') + QString::number(blurPixels)
        + QLatin1Char('c') + QString::number(qcolor.rgba64(), 16);
    static QCache<QString, QPixmap> cache(64);
    QPixmap *shadow = cache.object(key);
    if (!shadow) {
        shadow = new QPixmap(QPixmap::fromImage(blurredShape(pixels, cornerRadius * ratio, blurPixels, qcolor)));
        cache.insert(key, shadow);
    }
    const double margin = (blurPixels * 3 + 2) / ratio;
    const QRectF target(shape.left() - margin, shape.top() - margin + offsetY, shape.width() + 2 * margin,
                        shape.height() + 2 * margin);
    painter.drawPixmap(target, *shadow, QRectF(shadow->rect()));
}

namespace {

// A drawing kept as the bands of device rows where it has pixels. A band of the same columns that
// matches the one above shares its pixels, so a tall shape costs its corners, not its height.
struct Copy {
    struct Piece {
        QPoint at;
        QImage image;
    };
    std::vector<Piece> pieces;
    qsizetype bytes = 0;
};

// Few enough rows that a copy under a clip of two rectangles a row stays one thread's work.
constexpr int bandRows = 32;
// Clear columns narrower than this between drawn ones stay in the piece: fewer, wider copies.
constexpr int joinGap = 16;

bool sameRows(const QImage &whole, QRect area, const QImage &piece)
{
    if (piece.size() != area.size())
        return false;
    const auto length = std::size_t(area.width()) * sizeof(QRgb);
    for (int row = 0; row < area.height(); ++row) {
        const auto *line = reinterpret_cast<const QRgb *>(whole.constScanLine(area.top() + row)) + area.left();
        if (std::memcmp(line, piece.constScanLine(row), length) != 0)
            return false;
    }
    return true;
}

// Opaque: only columns drawn in every row of a band, kept without an alpha channel (the engine copies
// such rows as they are, where it blends each pixel of an image with one), and never joined over a gap.
enum class Cut { blended, opaque };

std::unique_ptr<Copy> cut(const QImage &whole, Cut kind = Cut::blended)
{
    auto copy = std::make_unique<Copy>();
    std::vector<Copy::Piece> above;
    std::vector<bool> drawn(std::size_t(whole.width()));
    const bool opaque = kind == Cut::opaque;
    const int gap = opaque ? 1 : joinGap;
    for (int top = 0; top < whole.height(); top += bandRows) {
        const int rows = std::min(bandRows, whole.height() - top);
        // Opaque: drawn in every row of the band; otherwise in any.
        std::fill(drawn.begin(), drawn.end(), opaque);
        for (int row = top; row < top + rows; ++row) {
            const auto *line = reinterpret_cast<const QRgb *>(whole.constScanLine(row));
            for (int x = 0; x < whole.width(); ++x) {
                if (opaque)
                    drawn[std::size_t(x)] = drawn[std::size_t(x)] && line[x] != 0;
                else
                    drawn[std::size_t(x)] = drawn[std::size_t(x)] || line[x] != 0;
            }
        }
        std::vector<Copy::Piece> band;
        int x = 0;
        while (x < whole.width()) {
            if (!drawn[std::size_t(x)]) {
                ++x;
                continue;
            }
            int end = x + 1;
            for (int next = end; next < whole.width() && next < end + gap; ++next) {
                if (drawn[std::size_t(next)])
                    end = next + 1;
            }
            const QRect area(x, top, end - x, rows);
            Copy::Piece piece{area.topLeft(), {}};
            for (const Copy::Piece &previous : above) {
                if (previous.at.x() == area.left() && sameRows(whole, area, previous.image)) {
                    piece.image = previous.image;
                    break;
                }
            }
            if (piece.image.isNull()) {
                piece.image = whole.copy(area);
                if (opaque)
                    piece.image = piece.image.convertToFormat(QImage::Format_RGB32);
                copy->bytes += piece.image.sizeInBytes();
            }
            band.push_back(piece);
            x = end;
        }
        copy->pieces.insert(copy->pieces.end(), band.begin(), band.end());
        above = std::move(band);
    }
    return copy;
}

bool copiesExactly(const QPainter &painter)
{
    const QPaintEngine *engine = painter.paintEngine();
    const QPaintDevice *device = painter.device();
    if (!engine || engine->type() != QPaintEngine::Raster || !device
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    if (device->devType() == QInternal::Image) {
        const QImage::Format format = static_cast<const QImage *>(device)->format();
        if (format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_RGB32)
            return false;
    }
    const QTransform transform = painter.deviceTransform();
    return transform.type() <= QTransform::TxScale && transform.m11() > 0 && transform.m22() > 0;
}

int drawings = 0;

QImage wholeOf(const Copy &copy, QSize pixels)
{
    QImage whole(pixels, QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::transparent);
    for (const Copy::Piece &piece : copy.pieces) {
        const auto length = std::size_t(piece.image.width()) * sizeof(QRgb);
        for (int row = 0; row < piece.image.height(); ++row) {
            auto *line = reinterpret_cast<QRgb *>(whole.scanLine(piece.at.y() + row)) + piece.at.x();
            std::memcpy(line, piece.image.constScanLine(row), length);
        }
    }
    return whole;
}

// Layers kept as one, for the parts where one of them hides whatever is below it (the opaque material
// of a window without a compositor): there the stack's pixels are the same over anything, and one
// opaque copy stands for all the layers. Elsewhere each layer is still blended in turn.
struct Stack {
    std::vector<Copy> parts; // the opaque copy first, then each layer outside it
    qsizetype bytes = 0;
};

std::unique_ptr<Stack> stacked(const std::vector<const Copy *> &layers, QSize pixels)
{
    std::vector<QImage> wholes;
    for (const Copy *layer : layers)
        wholes.push_back(wholeOf(*layer, pixels));
    // Blended one over another as the copies are blended over the window.
    QImage composed(pixels, QImage::Format_ARGB32_Premultiplied);
    composed.fill(Qt::transparent);
    {
        QPainter painter(&composed);
        for (const QImage &whole : wholes)
            painter.drawImage(0, 0, whole);
    }
    QImage hidden(pixels, QImage::Format_ARGB32_Premultiplied);
    hidden.fill(Qt::transparent);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(composed.constScanLine(y));
        auto *to = reinterpret_cast<QRgb *>(hidden.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            if (qAlpha(from[x]) != 255)
                continue;
            for (const QImage &whole : wholes) {
                if (qAlpha(reinterpret_cast<const QRgb *>(whole.constScanLine(y))[x]) == 255) {
                    to[x] = from[x];
                    break;
                }
            }
        }
    }
    auto stack = std::make_unique<Stack>();
    stack->parts.push_back(std::move(*cut(hidden, Cut::opaque)));
    for (QImage &whole : wholes) {
        for (const Copy::Piece &piece : stack->parts.front().pieces) {
            const auto length = std::size_t(piece.image.width()) * sizeof(QRgb);
            for (int row = 0; row < piece.image.height(); ++row)
                std::memset(reinterpret_cast<QRgb *>(whole.scanLine(piece.at.y() + row)) + piece.at.x(), 0, length);
        }
        stack->parts.push_back(std::move(*cut(whole)));
    }
    for (const Copy &part : stack->parts)
        stack->bytes += part.bytes;
    return stack;
}

// In kilobytes: the card's frames at a scale of 2 take a few hundred.
constexpr qsizetype keptKilobytes = 16 * 1024;

QCache<QString, Copy> &keptCopies()
{
    static QCache<QString, Copy> copies(keptKilobytes);
    return copies;
}

QCache<QString, Stack> &keptStacks()
{
    static QCache<QString, Stack> stacks(keptKilobytes);
    return stacks;
}

// In kilobytes: a screenful of the dashboard's grid at a scale of 2 is some 50 thumbnails of 350 each,
// which must not push each other out while it scrolls.
constexpr qsizetype scaledKilobytes = 32 * 1024;

// Keyed by the source image's own key: a source decoded again is another image, so what was scaled
// from one that left its cache is only let go as the least recently drawn.
QCache<QString, QPixmap> &scaledPixmaps()
{
    static QCache<QString, QPixmap> scaled(scaledKilobytes);
    return scaled;
}

} // namespace

void keepOnlyRecent(qsizetype bytes)
{
    // Lowering the bound lets go of the least recently used first.
    const qsizetype kilobytes = std::clamp<qsizetype>(bytes / 1024, 0, keptKilobytes);
    keptCopies().setMaxCost(kilobytes);
    keptCopies().setMaxCost(keptKilobytes);
    keptStacks().setMaxCost(kilobytes);
    keptStacks().setMaxCost(keptKilobytes);
    keepOnlyRecentScaled(bytes);
}

void keepOnlyRecentScaled(qsizetype bytes)
{
    scaledPixmaps().setMaxCost(std::clamp<qsizetype>(bytes / 1024, 0, scaledKilobytes));
    scaledPixmaps().setMaxCost(scaledKilobytes);
}

void paintCached(QPainter &painter, const QRectF &rect, const QString &look,
                 const std::function<void(QPainter &)> &draw)
{
    paintCachedLayers(painter, rect, {{look, draw}});
}

void paintCachedLayers(QPainter &painter, const QRectF &rect, const std::vector<CachedLayer> &layers)
{
    if (rect.isEmpty() || layers.empty())
        return;
    const QTransform transform = painter.deviceTransform();
    const QRectF area = transform.mapRect(rect);
    // Room around the shape: the engine's thin-line drawer clips its lines at the image's edge, and a
    // line clipped there lands on other pixels than one drawn whole.
    constexpr int room = 4;
    const QPoint origin(int(std::floor(area.left())) - room, int(std::floor(area.top())) - room);
    const QSize pixels(int(std::ceil(area.right())) + room - origin.x(), int(std::ceil(area.bottom())) + room - origin.y());
    constexpr int largest = 8192;
    if (!copiesExactly(painter) || pixels.width() > largest || pixels.height() > largest) {
        for (const CachedLayer &layer : layers)
            layer.draw(painter);
        return;
    }
    // The figures' own bits after the look: as exact as writing them out as text, which cost a quarter
    // as much as the copies themselves at every paint.
    const double figures[] = {area.width(), area.height(), area.left() - origin.x(), area.top() - origin.y(),
                              transform.m11(), transform.m22(), painter.opacity(), double(int(painter.renderHints()))};
    constexpr std::size_t figureBytes = sizeof(figures);
    constexpr auto figureChars = qsizetype(figureBytes / sizeof(QChar));
    const auto keyOf = [&](const QString &looks) {
        QString key(looks.size() + 1 + figureChars, Qt::Uninitialized);
        std::memcpy(key.data(), looks.constData(), std::size_t(looks.size()) * sizeof(QChar));
        key[looks.size()] = u'|';
        std::memcpy(key.data() + looks.size() + 1, figures, sizeof(figures));
        return key;
    };
    QCache<QString, Copy> &cache = keptCopies();
    QCache<QString, Stack> &stacks = keptStacks();
    std::vector<const Copy *> copies;
    QString stackKey;
    if (layers.size() > 1) {
        QString looks;
        for (const CachedLayer &layer : layers) {
            // Each look after its length: no two lists of looks give the same text.
            looks += QChar(char16_t(layer.look.size()));
            looks += layer.look;
        }
        stackKey = keyOf(looks);
        if (const Stack *kept = stacks.object(stackKey)) {
            for (const Copy &part : kept->parts)
                copies.push_back(&part);
        }
    }
    // Kept once all are drawn: putting one in the cache may push out another this paint uses.
    std::vector<std::pair<QString, std::unique_ptr<Copy>>> made;
    std::unique_ptr<Stack> madeStack;
    if (copies.empty()) {
        for (const CachedLayer &layer : layers) {
            QString key = keyOf(layer.look);
            if (const Copy *kept = cache.object(key)) {
                copies.push_back(kept);
                continue;
            }
            QImage whole(pixels, QImage::Format_ARGB32_Premultiplied);
            whole.fill(Qt::transparent);
            {
                QPainter drawn(&whole);
                drawn.setRenderHints(painter.renderHints());
                drawn.setOpacity(painter.opacity());
                drawn.setTransform(transform * QTransform::fromTranslate(-origin.x(), -origin.y()));
                layer.draw(drawn);
            }
            ++drawings;
            made.emplace_back(std::move(key), cut(whole));
            copies.push_back(made.back().second.get());
        }
        if (layers.size() > 1) {
            madeStack = stacked(copies, pixels);
            copies.clear();
            for (const Copy &part : madeStack->parts)
                copies.push_back(&part);
        }
    }
    painter.save();
    // Device pixels, one to one: the engine copies rows instead of filling spans.
    painter.setWorldTransform(QTransform());
    painter.setWorldTransform(painter.deviceTransform().inverted());
    painter.setOpacity(1);
    // Under a clip of many rectangles (a shaped window) the engine fills spans from the image, several
    // times slower than copying rows: copied one rectangle of the clip at a time instead, every layer
    // within one rectangle (the rectangles do not overlap, so each pixel still gets its layers in turn).
    const QRegion system = painter.paintEngine()->systemClip();
    if (painter.hasClipping() || system.rectCount() <= 1) {
        // A paint of a small part (a caret, a row below the pointer) leaves out the pieces beside it
        // rather than handing each to the engine to clip away.
        const QRect reach = system.boundingRect();
        for (const Copy *copy : copies) {
            for (const Copy::Piece &piece : copy->pieces) {
                if (system.isEmpty() || reach.intersects(QRect(origin + piece.at, piece.image.size())))
                    painter.drawImage(origin + piece.at, piece.image);
            }
        }
    } else {
        for (const QRect &part : system) {
            painter.setClipRect(part);
            for (const Copy *copy : copies) {
                for (const Copy::Piece &piece : copy->pieces) {
                    if (part.intersects(QRect(origin + piece.at, piece.image.size())))
                        painter.drawImage(origin + piece.at, piece.image);
                }
            }
        }
    }
    painter.restore();
    for (auto &[key, copy] : made) {
        const auto cost = std::max<qsizetype>(1, copy->bytes / 1024);
        cache.insert(key, copy.release(), cost);
    }
    if (madeStack) {
        const auto cost = std::max<qsizetype>(1, madeStack->bytes / 1024);
        stacks.insert(stackKey, madeStack.release(), cost);
    }
}

int cachedDrawings()
{
    return drawings;
}

} // namespace tallowmark::Painting

namespace tallowmark::Painting {

namespace {

enum class Fit { fit, fill };

int scalings = 0;

QPixmap scaledPixmap(const QImage &image, QSize pixels, Fit fit)
{
    const QString key = QString::number(image.cacheKey()) + QLatin1Char('@') + QString::number(pixels.width())
        + QLatin1Char('x') + QString::number(pixels.height()) + (fit == Fit::fit ? u'f' : u'c');
    QCache<QString, QPixmap> &cache = scaledPixmaps();
    if (const QPixmap *cached = cache.object(key))
        return *cached;
    const QImage scaled = image.scaled(pixels, fit == Fit::fit ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding,
                                       Qt::SmoothTransformation);
    ++scalings;
    auto *pixmap = new QPixmap(QPixmap::fromImage(scaled));
    const QPixmap copy = *pixmap;
    cache.insert(key, pixmap, std::max<qsizetype>(1, scaled.sizeInBytes() / 1024));
    return copy;
}

void drawImage(QPainter &painter, const QRectF &rect, const QImage &image, Fit fit)
{
    if (image.isNull() || rect.isEmpty())
        return;
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels(std::max(1, int(std::lround(rect.width() * ratio))),
                       std::max(1, int(std::lround(rect.height() * ratio))));
    const QPixmap pixmap = scaledPixmap(image, pixels, fit);
    const QSizeF logical(pixmap.width() / ratio, pixmap.height() / ratio);
    const QRectF target(rect.center().x() - logical.width() / 2, rect.center().y() - logical.height() / 2,
                        logical.width(), logical.height());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (fit == Fit::fill)
        painter.setClipRect(rect, Qt::IntersectClip);
    painter.drawPixmap(target, pixmap, QRectF(pixmap.rect()));
    painter.restore();
}

} // namespace

void drawImageFit(QPainter &painter, const QRectF &rect, const QImage &image)
{
    drawImage(painter, rect, image, Fit::fit);
}

void drawImageFill(QPainter &painter, const QRectF &rect, const QImage &image)
{
    drawImage(painter, rect, image, Fit::fill);
}

int scaledImages()
{
    return scalings;
}

} // namespace tallowmark::Painting
