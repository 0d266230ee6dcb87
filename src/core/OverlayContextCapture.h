#pragma once

#include "core/EnumText.h"
#include "core/OverlayTriggerSource.h"
#include "core/ResolvedContext.h"

namespace tallowmark {

// What one trigger captured: built once per trigger by the capture service, read by the window
// coordinator and not kept afterwards.
struct OverlayContextCapture {
    // Where lockedContext came from.
    enum class ResolutionSource { frontmostReal, lastReal, finderFallback, unavailable };

    OverlayTriggerSource triggerSource = OverlayTriggerSource::debug;
    QString frontmostAppName;
    std::optional<QString> frontmostBundleIdentifier;
    // No frontmost application, or the program itself.
    bool frontmostIgnored = false;
    // A window was in front that the desktop does not let us read (a Wayland window): the
    // fallback holds the note, never an earlier application.
    bool frontmostUnreadable = false;
    std::optional<QString> frontmostWindowTitle;
    std::optional<ResolvedContext> lockedContext;
    std::optional<ResolvedContext> liveContext;
    ResolutionSource resolutionSource = ResolutionSource::unavailable;

    bool operator==(const OverlayContextCapture &) const = default;
};

inline constexpr EnumText<OverlayContextCapture::ResolutionSource, 4> resolutionSourceText{{{
    {OverlayContextCapture::ResolutionSource::frontmostReal, "frontmostReal"},
    {OverlayContextCapture::ResolutionSource::lastReal, "lastReal"},
    {OverlayContextCapture::ResolutionSource::finderFallback, "finderFallback"},
    {OverlayContextCapture::ResolutionSource::unavailable, "unavailable"},
}}};

inline constexpr std::array<OverlayContextCapture::ResolutionSource, 4> allResolutionSources =
    resolutionSourceText.values();

inline QString rawValue(OverlayContextCapture::ResolutionSource value) { return resolutionSourceText.word(value); }

inline std::optional<OverlayContextCapture::ResolutionSource> resolutionSourceFromRawValue(QStringView raw)
{
    return resolutionSourceText.parse(raw);
}

inline size_t qHash(OverlayContextCapture::ResolutionSource value, size_t seed = 0) noexcept
{
    return resolutionSourceText.hash(value, seed);
}

} // namespace tallowmark
