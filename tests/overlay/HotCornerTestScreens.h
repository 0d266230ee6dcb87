#pragma once

#include "platform/PointerAndScreens.h"

#include <QPointF>

namespace tallowmark::test {

// One 1440 x 900 screen in Qt's coordinates (y downwards): the bottom-right square of the default
// settings spans x 1422..1440, y 882..900.
inline const ScreenGeometry mainScreen{QStringLiteral("main"), QRectF(0, 0, 1440, 900), QRectF(0, 24, 1440, 876)};
inline const QPointF bottomRightCorner(1439, 899);
inline const QPointF middle(700, 400);

} // namespace tallowmark::test
