#include "views/Painting.h"

#include <QCache>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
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

} // namespace tallowmark::Painting

namespace tallowmark::Painting {

namespace {

enum class Fit { fit, fill };

QPixmap scaledPixmap(const QImage &image, QSize pixels, Fit fit)
{
    const QString key = QString::number(image.cacheKey()) + QLatin1Char('@') + QString::number(pixels.width())
        + QLatin1Char('x') + QString::number(pixels.height()) + (fit == Fit::fit ? u'f' : u'c');
    static QCache<QString, QPixmap> cache(128);
    if (const QPixmap *cached = cache.object(key))
        return *cached;
    const QImage scaled = image.scaled(pixels, fit == Fit::fit ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding,
                                       Qt::SmoothTransformation);
    auto *pixmap = new QPixmap(QPixmap::fromImage(scaled));
    const QPixmap copy = *pixmap;
    cache.insert(key, pixmap);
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

} // namespace tallowmark::Painting
