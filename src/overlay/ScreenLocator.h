#pragma once

#include "platform/PointerAndScreens.h"

#include <QList>
#include <QPointF>

#include <optional>

namespace tallowmark {

// Which screen holds a point, and which screen the user works on now; stable where screens touch
// or leave gaps. Reads the screen list afresh on every call and keeps nothing.
namespace ScreenLocator {

// The screen whose frame, grown by half a pixel on every side, holds the point; among several, the
// one covering most of a 12 x 12 square centred on it; with none, the nearest. The earlier screen
// wins a tie. Nothing only when no screen is attached.
std::optional<ScreenGeometry> screen(const QPointF &point, const QList<ScreenGeometry> &screens);
std::optional<ScreenGeometry> screen(const QPointF &point, const PointerAndScreens &platform);

// The screen under the pointer, else the main screen, else the first. Nothing when no screen is
// attached: callers then place nothing.
std::optional<ScreenGeometry> activeScreen(const PointerAndScreens &platform);

// The platform's containment: the minimum edges belong to the rectangle, the maximum edges do not.
bool contains(const QRectF &rect, const QPointF &point);

} // namespace ScreenLocator

} // namespace tallowmark
