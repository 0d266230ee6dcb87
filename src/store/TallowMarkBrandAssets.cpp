#include "store/TallowMarkBrandAssets.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <utility>
#include <vector>

namespace tallowmark::TallowMarkBrandAssets {

namespace {

using Candidate = std::pair<const char *, const char *>;

std::optional<QImage> firstLoadable(const std::vector<Candidate> &candidates)
{
    for (const auto &[name, extension] : candidates) {
        const auto path = resourceURL(QString::fromLatin1(name), QString::fromLatin1(extension));
        if (!path)
            continue;
        QImage image(*path);
        if (!image.isNull())
            return image;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> resourceURL(const QString &name, const QString &extension)
{
    const QString root = QStringLiteral(":/") + QString::fromLatin1(bundleName);
    const QString fileName = name + QLatin1Char('.') + extension;
    for (const QString &folder : {root, root + QStringLiteral("/Resources")}) {
        const QString path = folder + QLatin1Char('/') + fileName;
        if (QFileInfo::exists(path))
            return path;
    }
    return std::nullopt;
}

const std::optional<QImage> &applicationIconImage()
{
    static const std::optional<QImage> image =
        firstLoadable({{"tallowmark-app-icon", "svg"}, {"tallowmarklogo", "svg"}, {"tallowmark-logo", "svg"}});
    return image;
}

std::optional<QImage> logoImage()
{
    return firstLoadable(
        {{"tallowmarklogo", "svg"}, {"tallowmark-logo", "svg"}, {"logo", "png"}, {"logo_raw", "png"}, {"logo", "svg"}});
}

void drawMenuBarGlyph(QPainter &painter, const QRectF &rect, const QColor &color)
{
    const qreal sx = rect.width() / 18.0;
    const qreal sy = rect.height() / 18.0;
    // The grid grows upwards; the one flip to Qt's downward y happens here.
    const auto at = [&](qreal x, qreal y) { return QPointF(rect.left() + x * sx, rect.bottom() - y * sy); };

    QPen pen(color, 2.1 * std::min(sx, sy), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);

    QPainterPath bracket(at(11.5, 14.1));
    bracket.lineTo(at(7, 14.1));
    bracket.cubicTo(at(5.3, 14.1), at(4, 12.8), at(4, 11.1));
    bracket.lineTo(at(4, 6.9));
    bracket.cubicTo(at(4, 5.2), at(5.3, 3.9), at(7, 3.9));
    bracket.lineTo(at(11.5, 3.9));
    painter.drawPath(bracket);

    QPainterPath hook(at(13.6, 10));
    hook.lineTo(at(13.6, 7.2));
    hook.cubicTo(at(13.6, 4.6), at(12.8, 3.9), at(11.3, 3.9));
    painter.drawPath(hook);

    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // The dot's grid origin (12.3, 12) is its lower corner; its top edge lies at y = 14.8.
    painter.drawEllipse(QRectF(at(12.3, 12 + 2.8), QSizeF(2.8 * sx, 2.8 * sy)));
    painter.restore();
}

QImage menuBarTemplateImage(qreal devicePixelRatio)
{
    const int pixels = qRound(18 * devicePixelRatio);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        drawMenuBarGlyph(painter, QRectF(0, 0, pixels, pixels));
    }
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

} // namespace tallowmark::TallowMarkBrandAssets
