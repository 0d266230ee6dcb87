#pragma once

#include "core/EnumText.h"

namespace tallowmark {

// Which face of the overlay panel is shown: the quick card or the expanded view of the same context.
enum class OverlayMode { quickCard, expandedContext };

inline constexpr EnumText<OverlayMode, 2> overlayModeText{{{
    {OverlayMode::quickCard, "quickCard"},
    {OverlayMode::expandedContext, "expandedContext"},
}}};

inline constexpr std::array<OverlayMode, 2> allOverlayModes = overlayModeText.values();

inline QString rawValue(OverlayMode value) { return overlayModeText.word(value); }

inline std::optional<OverlayMode> overlayModeFromRawValue(QStringView raw) { return overlayModeText.parse(raw); }

inline size_t qHash(OverlayMode value, size_t seed = 0) noexcept { return overlayModeText.hash(value, seed); }

} // namespace tallowmark
