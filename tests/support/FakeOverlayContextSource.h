#pragma once

#include "overlay/OverlayContextSource.h"

namespace tallowmark {

// The capture service as a test sets it; publish() announces a context as a refresh would.
class FakeOverlayContextSource final : public OverlayContextSource {
public:
    using OverlayContextSource::OverlayContextSource;

    ResolvedContext currentContext() const override { return current; }
    std::optional<ResolvedContext> lastRealResolvedContext() const override { return lastReal; }
    ResolvedContext contextForLastNonTallowMarkActiveApp() override { return lastNonTallowMarkApp; }
    bool isTallowMarkApp(const ActiveAppContext &app) const override
    {
        return app.bundleIdentifier == ownBundleIdentifier;
    }

    void publish(const ResolvedContext &context)
    {
        current = context;
        emit currentContextChanged();
    }

    QString ownBundleIdentifier = QStringLiteral("com.tallowmark.app");
    ResolvedContext current = ResolvedContext::placeholder();
    std::optional<ResolvedContext> lastReal;
    ResolvedContext lastNonTallowMarkApp = ResolvedContext::placeholder();
};

} // namespace tallowmark
