#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace tallowmark {

// Which face of the overlay panel is shown: the quick card or the expanded view of the same context.
enum class OverlayMode { quickCard, expandedContext };

inline constexpr std::array<OverlayMode, 2> allOverlayModes{OverlayMode::quickCard, OverlayMode::expandedContext};

// The case name.
inline QString rawValue(OverlayMode value)
{
    switch (value) {
    case OverlayMode::quickCard: return QStringLiteral("quickCard");
    case OverlayMode::expandedContext: return QStringLiteral("expandedContext");
    }
    return {};
}

// Exact comparison, letter case included; any other text gives no value.
inline std::optional<OverlayMode> overlayModeFromRawValue(QStringView raw)
{
    for (const OverlayMode value : allOverlayModes) {
        if (rawValue(value) == raw)
            return value;
    }
    return std::nullopt;
}

inline size_t qHash(OverlayMode value, size_t seed = 0) noexcept
{
    return qHash(rawValue(value), seed);
}

} // namespace tallowmark
