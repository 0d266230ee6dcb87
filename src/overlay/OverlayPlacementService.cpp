#include "overlay/OverlayPlacementService.h"

#include "platform/Logger.h"

#include <algorithm>
#include <cmath>

namespace tallowmark::OverlayPlacementService {

namespace {

int clampedOrigin(int origin, int size, int boundsMin, int boundsSize, int margin)
{
    int low = boundsMin + margin;
    int high = boundsMin + boundsSize - size - margin;
    if (low <= high)
        return std::min(std::max(origin, low), high);
    low = boundsMin;
    high = boundsMin + boundsSize - size;
    if (low > high)
        return low;
    return std::min(std::max(origin, low), high);
}

constexpr int previewGap = 18;
constexpr int previewAreaInset = 20;
constexpr int previewMaxWidth = 760;
constexpr int previewChromeWidth = 36;
constexpr int previewChromeHeight = 102;
constexpr double previewMaxScale = 1.45;

} // namespace

QRect clampedFrame(const QRect &frame, const QRect &bounds, int margin)
{
    return QRect(clampedOrigin(frame.x(), frame.width(), bounds.x(), bounds.width(), margin),
                 clampedOrigin(frame.y(), frame.height(), bounds.y(), bounds.height(), margin), frame.width(),
                 frame.height());
}

QRect frameAtCorner(QSize size, const QRect &area, Qt::Corner corner, int inset)
{
    const bool left = corner == Qt::TopLeftCorner || corner == Qt::BottomLeftCorner;
    const bool top = corner == Qt::TopLeftCorner || corner == Qt::TopRightCorner;
    const int x = left ? area.x() + inset : area.x() + area.width() - size.width() - inset;
    const int y = top ? area.y() + inset : area.y() + area.height() - size.height() - inset;
    return QRect(QPoint(x, y), size);
}

int quickCardHeight(qsizetype rows, bool mediaTab, bool pendingImage)
{
    if (pendingImage)
        return 420;
    switch (std::min<qsizetype>(rows, 3)) {
    case 0: return 292;
    case 1: return mediaTab ? 318 : 292;
    case 2: return mediaTab ? 354 : 338;
    default: return mediaTab ? 404 : 376;
    }
}

int quickCardHeightCap(const QRect &availableArea)
{
    return std::clamp(availableArea.height() - 80, 360, 620);
}

QSize quickCardSize(qsizetype rows, bool mediaTab, bool pendingImage, const QRect &availableArea)
{
    return QSize(quickCardWidth,
                 std::min(quickCardHeight(rows, mediaTab, pendingImage), quickCardHeightCap(availableArea)));
}

bool frameDiffersMeaningfully(const QRectF &frame, const QRectF &other)
{
    constexpr double threshold = 0.5;
    return std::abs(frame.x() - other.x()) > threshold || std::abs(frame.y() - other.y()) > threshold
        || std::abs(frame.width() - other.width()) > threshold
        || std::abs(frame.height() - other.height()) > threshold;
}

MediaPreviewSizes mediaPreviewSizes(QSizeF sourceSize, const QRect &availableArea)
{
    const double w = sourceSize.width() >= 1 && sourceSize.height() >= 1 ? sourceSize.width() : 640.0;
    const double h = sourceSize.width() >= 1 && sourceSize.height() >= 1 ? sourceSize.height() : 480.0;
    const int maxWidth = std::min(static_cast<int>(std::floor(availableArea.width() * 0.8)), previewMaxWidth);
    const int maxHeight = static_cast<int>(std::floor(availableArea.height() * 0.8));
    const double roomWidth = std::max(maxWidth - previewChromeWidth, 220);
    const double roomHeight = std::max(maxHeight - previewChromeHeight, 160);
    const double scale = std::min({roomWidth / std::max(w, 1.0), roomHeight / std::max(h, 1.0), previewMaxScale});
    const QSize display(static_cast<int>(std::floor(std::max(w * scale, 1.0))),
                        static_cast<int>(std::floor(std::max(h * scale, 1.0))));
    const int width = std::clamp(display.width() + previewChromeWidth, std::min(maxWidth, 480), maxWidth);
    const int height = std::clamp(display.height() + previewChromeHeight, std::min(maxHeight, 320), maxHeight);
    return {display, QSize(width, height)};
}

QRect mediaPreviewFrame(QSize panelSize, const QRect &availableArea, const QRect &cardFrame)
{
    const QRect bounds = availableArea.adjusted(previewAreaInset, previewAreaInset, -previewAreaInset,
                                                -previewAreaInset);
    const int boundsRight = bounds.x() + bounds.width();
    const int boundsBottom = bounds.y() + bounds.height();
    const int cardRight = cardFrame.x() + cardFrame.width();
    const double cardMidY = cardFrame.y() + cardFrame.height() / 2.0;

    // The bottom edge wins when the panel is taller than the bounds.
    int y = static_cast<int>(std::lround(cardMidY - panelSize.height() / 2.0));
    y = std::max(y, bounds.y());
    y = std::min(y, boundsBottom - panelSize.height());

    int x = 0;
    if (panelSize.width() <= boundsRight - cardRight - previewGap) {
        x = cardRight + previewGap;
    } else if (panelSize.width() <= cardFrame.x() - bounds.x() - previewGap) {
        x = cardFrame.x() - previewGap - panelSize.width();
    } else {
        const QPointF centre = QRectF(availableArea).center();
        x = static_cast<int>(std::lround(centre.x() - panelSize.width() / 2.0));
        y = static_cast<int>(std::lround(centre.y() - panelSize.height() / 2.0));
    }
    return QRect(QPoint(x, y), panelSize);
}

QString rectText(const QRect &rect)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

const Logger &logger()
{
    static const Logger placementLogger(QStringLiteral("Placement"));
    return placementLogger;
}

} // namespace tallowmark::OverlayPlacementService
