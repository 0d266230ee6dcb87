#pragma once

#include "core/ResolvedContext.h"
#include "overlay/OverlayContextSource.h"

namespace tallowmark::bench {

// A capture service that always reports the same context.
class FixedContextSource final : public OverlayContextSource {
public:
    explicit FixedContextSource(ResolvedContext context)
        : m_context(std::move(context))
    {
    }
    ResolvedContext currentContext() const override { return m_context; }
    std::optional<ResolvedContext> lastRealResolvedContext() const override { return m_context; }
    ResolvedContext contextForLastNonTallowMarkActiveApp() override { return m_context; }
    bool isTallowMarkApp(const ActiveAppContext &) const override { return false; }

private:
    ResolvedContext m_context;
};

// The application context the card benches lock: no network is reached for it.
inline ResolvedContext lockedContext()
{
    ResolvedContext context;
    context.contextType = AppContextType::app;
    context.contextKey = QStringLiteral("app:com.example.locked");
    context.displayTitle = QStringLiteral("Locked");
    context.displaySubtitle = QStringLiteral("App notes");
    context.activeApp.appName = QStringLiteral("Locked");
    context.activeApp.bundleIdentifier = QStringLiteral("com.example.locked");
    context.activeApp.processIdentifier = 4242;
    return context;
}

} // namespace tallowmark::bench
