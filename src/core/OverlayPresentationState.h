#pragma once

#include "core/EnumText.h"

namespace tallowmark {

// Where the overlay stands in its life cycle; opening and closing last one call each.
enum class OverlayPresentationState { closed, opening, openQuickCard, openExpanded, closing };

inline constexpr EnumText<OverlayPresentationState, 5> overlayPresentationStateText{{{
    {OverlayPresentationState::closed, "closed"},
    {OverlayPresentationState::opening, "opening"},
    {OverlayPresentationState::openQuickCard, "openQuickCard"},
    {OverlayPresentationState::openExpanded, "openExpanded"},
    {OverlayPresentationState::closing, "closing"},
}}};

inline constexpr std::array<OverlayPresentationState, 5> allOverlayPresentationStates =
    overlayPresentationStateText.values();

inline QString rawValue(OverlayPresentationState value) { return overlayPresentationStateText.word(value); }

inline std::optional<OverlayPresentationState> overlayPresentationStateFromRawValue(QStringView raw)
{
    return overlayPresentationStateText.parse(raw);
}

inline size_t qHash(OverlayPresentationState value, size_t seed = 0) noexcept
{
    return overlayPresentationStateText.hash(value, seed);
}

} // namespace tallowmark
