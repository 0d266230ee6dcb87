#include "platform/Pasteboard.h"

#include <QMimeData>

namespace tallowmark {

std::unique_ptr<QMimeData> PasteboardContents::mimeData() const
{
    auto data = std::make_unique<QMimeData>();
    for (const auto &[format, bytes] : formats) {
        data->setData(format, bytes);
        // Images of other kinds than the encoded ones the store keeps as they are go as a decoded image.
        const bool keptAsIs = format == QLatin1String("image/png") || format == QLatin1String("image/jpeg")
                              || format == QLatin1String("image/tiff");
        if (format.startsWith(QLatin1String("image/")) && !keptAsIs) {
            const QImage image = QImage::fromData(bytes);
            if (!image.isNull())
                data->setImageData(image);
        }
    }
    return data;
}

} // namespace tallowmark
