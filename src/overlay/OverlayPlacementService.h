#pragma once

#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include <chrono>

namespace tallowmark {

class Logger;

// Where the card and the media preview go: pure geometry in global coordinates, y downwards ("top"
// is the smaller y). Every frame lies inside a screen's available area (without panels and docks).
namespace OverlayPlacementService {

inline constexpr int quickCardWidth = 416;
inline constexpr QSize expandedSize{720, 560};
// Distance from the available area's edges: the corner inset and the clamping margin.
inline constexpr int edgeInset = 28;
inline constexpr std::chrono::milliseconds frameAnimationDuration{210};

// The same size, moved into the bounds with the margin on each axis where it fits, else without
// the margin; a frame larger than the bounds is pinned to their top or left edge.
QRect clampedFrame(const QRect &frame, const QRect &bounds, int margin);

// The frame of that size, the inset away from both edges of the area's corner.
QRect frameAtCorner(QSize size, const QRect &area, Qt::Corner corner, int inset = edgeInset);

// The quick card's height for the rows of its selected tab, before the cap.
int quickCardHeight(qsizetype rows, bool mediaTab, bool pendingImage);
// floor(available height - 80), kept between 360 and 620.
int quickCardHeightCap(const QRect &availableArea);
QSize quickCardSize(qsizetype rows, bool mediaTab, bool pendingImage, const QRect &availableArea);

// A frame change smaller than this is not worth making.
bool frameDiffersMeaningfully(const QRectF &frame, const QRectF &other);

// The preview of an image of the source size (points; unknown sizes count 640 by 480): the size the
// image is drawn at and the panel's size around it.
struct MediaPreviewSizes {
    QSize displayImageSize;
    QSize panelSize;
};
MediaPreviewSizes mediaPreviewSizes(QSizeF sourceSize, const QRect &availableArea);

// Beside the card, 18 away, vertically centred on it and 20 inside the available area: right of it
// where it fits, else left of it, else centred on the area.
QRect mediaPreviewFrame(QSize panelSize, const QRect &availableArea, const QRect &cardFrame);

// "{{x, y}, {width, height}}", the form log lines write rectangles in.
QString rectText(const QRect &rect);

// The placement log of the overlay ("Placement").
const Logger &logger();

} // namespace OverlayPlacementService

} // namespace tallowmark
