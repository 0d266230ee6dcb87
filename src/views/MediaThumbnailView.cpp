#include "views/MediaThumbnailView.h"

#include "views/ImageCache.h"
#include "views/Painting.h"
#include "views/Symbols.h"
#include "views/Theme.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tallowmark {

MediaThumbnailView::MediaThumbnailView(ImageCache &images, Props props, QWidget *parent)
    : QWidget(parent)
    , m_images(images)
{
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&m_images, &ImageCache::imageLoaded, this, [this](const QString &path) {
        if (paths(m_props).contains(path))
            update();
    });
    m_props.size = -1;
    apply(std::move(props));
}

void MediaThumbnailView::apply(Props props)
{
    if (props == m_props)
        return;
    const bool resized = props.size != m_props.size;
    m_props = std::move(props);
    if (resized) {
        const int side = int(std::ceil(m_props.size));
        setFixedSize(side, side);
    }
    update();
}

QStringList MediaThumbnailView::paths(const Props &props)
{
    QStringList result;
    if (props.pendingImage || !props.attachment)
        return result;
    if (props.attachment->thumbnailPath)
        result.append(*props.attachment->thumbnailPath);
    result.append(props.attachment->filePath);
    return result;
}

std::optional<QImage> MediaThumbnailView::thumbnailImage(const Props &props, ImageCache &images)
{
    if (props.pendingImage)
        return props.pendingImage->isNull() ? std::nullopt : props.pendingImage;
    if (!props.attachment)
        return std::nullopt;
    if (const auto &thumbnail = props.attachment->thumbnailPath) {
        if (auto image = images.image(*thumbnail))
            return image;
        // The full image is read only once the thumbnail proved unreadable.
        if (!images.hasFailed(*thumbnail))
            return std::nullopt;
    }
    return images.image(props.attachment->filePath);
}

double MediaThumbnailView::placeholderSymbolSize(double size)
{
    return std::max(size * Theme::Thumbnail::placeholderFactor, Theme::Thumbnail::placeholderMinimum);
}

void MediaThumbnailView::paint(QPainter &painter, const QRectF &square, const Props &props, ImageCache &images)
{
    using namespace Theme::Thumbnail;
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(square, props.cornerRadius, props.cornerRadius);
    painter.setClipPath(clip, Qt::IntersectClip);
    Painting::fillRounded(painter, square, props.cornerRadius, QColor(fill));
    if (const auto image = thumbnailImage(props, images)) {
        if (props.fitsWholeImage)
            Painting::drawImageFit(painter, square, *image);
        else
            Painting::drawImageFill(painter, square, *image);
    } else {
        const double side = Theme::symbolSide(placeholderSymbolSize(props.size));
        Symbols::paint(painter, QRectF(square.center().x() - side / 2, square.center().y() - side / 2, side, side),
                       SymbolName::photo, placeholder);
    }
    painter.restore();
    Painting::strokeRounded(painter, square, props.cornerRadius, QColor(stroke));
}

QSize MediaThumbnailView::sizeHint() const
{
    const int side = int(std::ceil(m_props.size));
    return {side, side};
}

void MediaThumbnailView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter, QRectF(0, 0, m_props.size, m_props.size), m_props, m_images);
}

} // namespace tallowmark

#include "moc_MediaThumbnailView.cpp"
