#pragma once

#include "core/OverlayTriggerSource.h"
#include "core/ResolvedContext.h"

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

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
    std::optional<QString> frontmostWindowTitle;
    std::optional<ResolvedContext> lockedContext;
    std::optional<ResolvedContext> liveContext;
    ResolutionSource resolutionSource = ResolutionSource::unavailable;

    bool operator==(const OverlayContextCapture &) const = default;
};

inline constexpr std::array<OverlayContextCapture::ResolutionSource, 4> allResolutionSources{
    OverlayContextCapture::ResolutionSource::frontmostReal, OverlayContextCapture::ResolutionSource::lastReal,
    OverlayContextCapture::ResolutionSource::finderFallback, OverlayContextCapture::ResolutionSource::unavailable};

inline QString rawValue(OverlayContextCapture::ResolutionSource source)
{
    switch (source) {
    case OverlayContextCapture::ResolutionSource::frontmostReal: return QStringLiteral("frontmostReal");
    case OverlayContextCapture::ResolutionSource::lastReal: return QStringLiteral("lastReal");
    case OverlayContextCapture::ResolutionSource::finderFallback: return QStringLiteral("finderFallback");
    case OverlayContextCapture::ResolutionSource::unavailable: return QStringLiteral("unavailable");
    }
    return {};
}

inline std::optional<OverlayContextCapture::ResolutionSource> resolutionSourceFromRawValue(QStringView raw)
{
    for (const auto source : allResolutionSources) {
        if (rawValue(source) == raw)
            return source;
    }
    return std::nullopt;
}

inline size_t qHash(OverlayContextCapture::ResolutionSource source, size_t seed = 0) noexcept
{
    return qHash(rawValue(source), seed);
}

} // namespace tallowmark
