#pragma once

#include <QString>

#include <optional>

namespace tallowmark {

// Whether window titles can be read through the accessibility path.
enum class WindowTitlePermissionStatus { granted, missing };

inline QString rawValue(WindowTitlePermissionStatus status)
{
    switch (status) {
    case WindowTitlePermissionStatus::granted: return QStringLiteral("granted");
    case WindowTitlePermissionStatus::missing: return QStringLiteral("missing");
    }
    return {};
}

inline std::optional<WindowTitlePermissionStatus> windowTitlePermissionStatusFromRawValue(const QString &raw)
{
    if (raw == QLatin1String("granted"))
        return WindowTitlePermissionStatus::granted;
    if (raw == QLatin1String("missing"))
        return WindowTitlePermissionStatus::missing;
    return std::nullopt;
}

} // namespace tallowmark
