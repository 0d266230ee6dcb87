#pragma once

#include "store/AttachmentRecord.h"

#include <QImage>
#include <QWidget>

#include <optional>

namespace tallowmark {

class ImageCache;

// The rounded image thumbnail of the whole program: an image held in memory (a pasted image not yet
// stored), else an attachment's thumbnail file, else its image file, else the "photo" symbol.
class MediaThumbnailView final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        std::optional<AttachmentRecord> attachment;
        std::optional<QImage> pendingImage;
        double size = 42;
        double cornerRadius = 9;
        // The whole image inside the square, bars where its shape differs, instead of cut to fill it.
        bool fitsWholeImage = false;

        bool operator==(const Props &) const = default;
    };

    MediaThumbnailView(ImageCache &images, Props props, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }

    // The image to show now: the pending image, else the thumbnail file's, else the image file's
    // once the cache holds them; asks the cache for what it lacks.
    static std::optional<QImage> thumbnailImage(const Props &props, ImageCache &images);
    // The paths a props value reads, thumbnail first.
    static QStringList paths(const Props &props);
    static double placeholderSymbolSize(double size);
    static void paint(QPainter &painter, const QRectF &square, const Props &props, ImageCache &images);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ImageCache &m_images;
    Props m_props;
};

} // namespace tallowmark
