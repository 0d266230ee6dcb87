#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace tallowmark {

// Who asked for the overlay. The raw strings are what log lines show after "trigger=" and "source=".
enum class OverlayTriggerSource { hotCorner, globalShortcut, menuBar, dashboard, debug, onboarding };

inline constexpr std::array<OverlayTriggerSource, 6> allOverlayTriggerSources{OverlayTriggerSource::hotCorner, OverlayTriggerSource::globalShortcut, OverlayTriggerSource::menuBar, OverlayTriggerSource::dashboard, OverlayTriggerSource::debug, OverlayTriggerSource::onboarding};

// The case name.
inline QString rawValue(OverlayTriggerSource value)
{
    switch (value) {
    case OverlayTriggerSource::hotCorner: return QStringLiteral("hotCorner");
    case OverlayTriggerSource::globalShortcut: return QStringLiteral("globalShortcut");
    case OverlayTriggerSource::menuBar: return QStringLiteral("menuBar");
    case OverlayTriggerSource::dashboard: return QStringLiteral("dashboard");
    case OverlayTriggerSource::debug: return QStringLiteral("debug");
    case OverlayTriggerSource::onboarding: return QStringLiteral("onboarding");
    }
    return {};
}

// Exact comparison, letter case included; any other text gives no value.
inline std::optional<OverlayTriggerSource> overlayTriggerSourceFromRawValue(QStringView raw)
{
    for (const OverlayTriggerSource value : allOverlayTriggerSources) {
        if (rawValue(value) == raw)
            return value;
    }
    return std::nullopt;
}

inline size_t qHash(OverlayTriggerSource value, size_t seed = 0) noexcept
{
    return qHash(rawValue(value), seed);
}

} // namespace tallowmark
