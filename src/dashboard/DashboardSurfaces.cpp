#include "dashboard/DashboardSurfaces.h"

#include "views/Painting.h"

#include <QCache>
#include <QPainter>

namespace tallowmark::DashboardSurfaces {

namespace {

QCache<QString, QPixmap> &kept()
{
    static QCache<QString, QPixmap> cache(64);
    return cache;
}

} // namespace

QPixmap rounded(QSizeF size, double radius, const QColor &fill, const QColor &outline, double devicePixelRatio)
{
    QCache<QString, QPixmap> &cache = kept();
    const QString key = QString::number(size.width()) + QLatin1Char('x') + QString::number(size.height())
        + QLatin1Char('r') + QString::number(radius) + QLatin1Char('@') + QString::number(devicePixelRatio)
        + QLatin1Char(':') + QString::number(fill.rgba64(), 16) + QLatin1Char(':')
        + QString::number(outline.rgba64(), 16);
    if (const QPixmap *cached = cache.object(key))
        return *cached;
    auto *pixmap = new QPixmap((size * devicePixelRatio).toSize());
    pixmap->setDevicePixelRatio(devicePixelRatio);
    pixmap->fill(Qt::transparent);
    {
        QPainter painter(pixmap);
        const QRectF shape(QPointF(0, 0), size);
        Painting::fillRounded(painter, shape, radius, fill);
        if (outline.alpha() > 0)
            Painting::strokeRounded(painter, shape, radius, outline);
    }
    const QPixmap copy = *pixmap;
    cache.insert(key, pixmap);
    return copy;
}

void paintRounded(QPainter &painter, const QRectF &rect, double radius, const QColor &fill, const QColor &outline)
{
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    painter.drawPixmap(rect.topLeft(), rounded(rect.size(), radius, fill, outline, ratio));
}

void forgetKept()
{
    kept().clear();
}

} // namespace tallowmark::DashboardSurfaces
