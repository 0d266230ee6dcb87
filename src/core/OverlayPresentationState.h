#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace tallowmark {

// Where the overlay stands in its life cycle; opening and closing last one call each.
enum class OverlayPresentationState { closed, opening, openQuickCard, openExpanded, closing };

inline constexpr std::array<OverlayPresentationState, 5> allOverlayPresentationStates{OverlayPresentationState::closed, OverlayPresentationState::opening, OverlayPresentationState::openQuickCard, OverlayPresentationState::openExpanded, OverlayPresentationState::closing};

// The case name.
inline QString rawValue(OverlayPresentationState value)
{
    switch (value) {
    case OverlayPresentationState::closed: return QStringLiteral("closed");
    case OverlayPresentationState::opening: return QStringLiteral("opening");
    case OverlayPresentationState::openQuickCard: return QStringLiteral("openQuickCard");
    case OverlayPresentationState::openExpanded: return QStringLiteral("openExpanded");
    case OverlayPresentationState::closing: return QStringLiteral("closing");
    }
    return {};
}

// Exact comparison, letter case included; any other text gives no value.
inline std::optional<OverlayPresentationState> overlayPresentationStateFromRawValue(QStringView raw)
{
    for (const OverlayPresentationState value : allOverlayPresentationStates) {
        if (rawValue(value) == raw)
            return value;
    }
    return std::nullopt;
}

inline size_t qHash(OverlayPresentationState value, size_t seed = 0) noexcept
{
    return qHash(rawValue(value), seed);
}

} // namespace tallowmark
