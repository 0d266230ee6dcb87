#pragma once

#include "core/EnumText.h"

namespace tallowmark {

// Whether window titles can be read through the accessibility path.
enum class WindowTitlePermissionStatus { granted, missing };

inline constexpr EnumText<WindowTitlePermissionStatus, 2> windowTitlePermissionStatusText{{{
    {WindowTitlePermissionStatus::granted, "granted"},
    {WindowTitlePermissionStatus::missing, "missing"},
}}};

inline QString rawValue(WindowTitlePermissionStatus value) { return windowTitlePermissionStatusText.word(value); }

inline std::optional<WindowTitlePermissionStatus> windowTitlePermissionStatusFromRawValue(QStringView raw)
{
    return windowTitlePermissionStatusText.parse(raw);
}

inline size_t qHash(WindowTitlePermissionStatus value, size_t seed = 0) noexcept
{
    return windowTitlePermissionStatusText.hash(value, seed);
}

} // namespace tallowmark
