#pragma once

#include "core/EnumText.h"

namespace tallowmark {

// Who asked for the overlay. The raw strings are what log lines show after "trigger=" and "source=".
enum class OverlayTriggerSource { hotCorner, globalShortcut, menuBar, dashboard, debug, onboarding };

inline constexpr EnumText<OverlayTriggerSource, 6> overlayTriggerSourceText{{{
    {OverlayTriggerSource::hotCorner, "hotCorner"},
    {OverlayTriggerSource::globalShortcut, "globalShortcut"},
    {OverlayTriggerSource::menuBar, "menuBar"},
    {OverlayTriggerSource::dashboard, "dashboard"},
    {OverlayTriggerSource::debug, "debug"},
    {OverlayTriggerSource::onboarding, "onboarding"},
}}};

inline constexpr std::array<OverlayTriggerSource, 6> allOverlayTriggerSources = overlayTriggerSourceText.values();

inline QString rawValue(OverlayTriggerSource value) { return overlayTriggerSourceText.word(value); }

inline std::optional<OverlayTriggerSource> overlayTriggerSourceFromRawValue(QStringView raw)
{
    return overlayTriggerSourceText.parse(raw);
}

inline size_t qHash(OverlayTriggerSource value, size_t seed = 0) noexcept
{
    return overlayTriggerSourceText.hash(value, seed);
}

} // namespace tallowmark
