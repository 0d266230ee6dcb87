#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QVariant>

#include <optional>

namespace tallowmark {

class UserDefaults;

// The onboarding window's remembered frame: one setting of ours, the text "x y width height" in
// desktop coordinates, written when the window is resized or closed. The window opens centred on
// every show, so only the size is taken back, grown to the window's least size.
namespace OnboardingWindowFrame {

inline constexpr const char *settingsKey = "TallowMarkOnboardingWindow";
inline constexpr QSize minimumSize{1080, 780};

QString encode(const QRect &frame);
// Nothing for anything but four whole numbers with a positive width and height.
std::optional<QRect> decode(const QVariant &stored);

// The size to show: the given one, each side raised to the least size.
QSize grownSize(QSize size);
// The remembered size, no larger than the screen's usable area (a size stored by hand may be huge)
// and grown; the least size when none is remembered.
QSize openingSize(const UserDefaults &settings, QSize availableArea);
void store(UserDefaults &settings, const QRect &frame);

} // namespace OnboardingWindowFrame

} // namespace tallowmark
