#pragma once

#include <QColor>
#include <QString>

namespace tallowmark {

// A colour as the card's designs give it: sRGB components from 0 to 1 and an opacity.
// Constant-expression so that the theme can name every colour in one header.
struct Tint {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1.0;

    constexpr Tint withAlpha(double value) const { return {red, green, blue, value}; }
    // The same colour at a fraction of its own opacity (a view drawn at partial opacity).
    constexpr Tint faded(double factor) const { return {red, green, blue, alpha * factor}; }

    QColor color() const { return QColor::fromRgbF(float(red), float(green), float(blue), float(alpha)); }
    operator QColor() const { return color(); }

    constexpr bool operator==(const Tint &) const = default;
};

constexpr Tint white(double alpha) { return {1, 1, 1, alpha}; }
constexpr Tint black(double alpha) { return {0, 0, 0, alpha}; }
inline constexpr Tint clearTint{0, 0, 0, 0};

// The colour as a style sheet writes it: "rgba(255, 255, 255, 0.200)".
inline QString cssColor(const Tint &tint)
{
    const QColor color = tint;
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF(), 0, 'f', 3);
}

// From 8-bit sRGB components.
constexpr Tint rgb8(int red, int green, int blue, double alpha = 1.0)
{
    return {red / 255.0, green / 255.0, blue / 255.0, alpha};
}

} // namespace tallowmark
