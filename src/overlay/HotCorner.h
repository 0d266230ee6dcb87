#pragma once

#include "core/EnumText.h"

namespace tallowmark {

// The screen corner the hot corner watches, and where the quick card is placed.
enum class HotCorner { topRight, topLeft, bottomRight, bottomLeft };

inline constexpr EnumText<HotCorner, 4> hotCornerText{{{
    {HotCorner::topRight, "topRight"},
    {HotCorner::topLeft, "topLeft"},
    {HotCorner::bottomRight, "bottomRight"},
    {HotCorner::bottomLeft, "bottomLeft"},
}}};

// In the order pickers show them.
inline constexpr std::array<HotCorner, 4> allHotCorners = hotCornerText.values();

inline QString rawValue(HotCorner value) { return hotCornerText.word(value); }

inline std::optional<HotCorner> hotCornerFromRawValue(QStringView raw) { return hotCornerText.parse(raw); }

inline size_t qHash(HotCorner value, size_t seed = 0) noexcept { return hotCornerText.hash(value, seed); }

} // namespace tallowmark
