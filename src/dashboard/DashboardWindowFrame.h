#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVariant>

#include <optional>

namespace tallowmark {

// The dashboard window's remembered frame: one setting of ours, written when the window is moved,
// resized or closed and read when it is built. Pure functions.
namespace DashboardWindowFrame {

// Text "x y width height" of the window's frame in desktop coordinates; absent until the window
// was first shown, and then the window opens centred.
inline constexpr const char *settingsKey = "TallowMarkDashboardWindow";

inline constexpr QSize defaultSize{1040, 700};
inline constexpr QSize minimumSize{1000, 680};

QString encode(const QRect &frame);
// Nothing for anything but four whole numbers with a positive width and height.
std::optional<QRect> decode(const QVariant &stored);

// The frame to open with: the stored one while it overlaps a screen's usable area, grown to the
// minimum size, no larger than that area and moved inside it (a frame stored by hand may be huge);
// else the default size centred on the first screen.
QRect initialFrame(const std::optional<QRect> &stored, const QList<QRect> &availableScreens);

} // namespace DashboardWindowFrame

} // namespace tallowmark
