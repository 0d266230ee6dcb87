#pragma once

#include "overlay/HotCorner.h"

#include <QRect>

namespace tallowmark {

// Where one opening, re-fit or face switch puts the card.
struct OverlayPlacement {
    // The corner the opening asked for (the hot-corner setting).
    HotCorner preferredCorner = HotCorner::bottomRight;
    // The corner used: the triggering corner when there was one.
    HotCorner placementCorner = HotCorner::bottomRight;
    QRect requestedFrame;
    // Clamped into the screen's available area; the panel gets this one.
    QRect finalFrame;
    bool clamped = false;

    bool operator==(const OverlayPlacement &) const = default;
};

inline Qt::Corner screenCorner(HotCorner corner)
{
    switch (corner) {
    case HotCorner::topRight: return Qt::TopRightCorner;
    case HotCorner::topLeft: return Qt::TopLeftCorner;
    case HotCorner::bottomRight: return Qt::BottomRightCorner;
    case HotCorner::bottomLeft: return Qt::BottomLeftCorner;
    }
    return Qt::BottomRightCorner;
}

} // namespace tallowmark
