#pragma once

#include "overlay/HotCorner.h"
#include "platform/PointerAndScreens.h"

#include <QPointF>

namespace tallowmark {

// One fire of the hot corner.
struct HotCornerActivation {
    // The configured corner at the moment of the fire.
    HotCorner corner = HotCorner::bottomRight;
    // The screen whose corner square was hit.
    ScreenGeometry screen;
    // The pointer location that fired, in global coordinates (y downwards).
    QPointF cursorLocation;

    bool operator==(const HotCornerActivation &) const = default;
};

} // namespace tallowmark
