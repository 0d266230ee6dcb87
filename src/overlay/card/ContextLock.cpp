#include "overlay/card/ContextLock.h"

#include "overlay/OverlayContextSource.h"
#include "overlay/card/CardSupport.h"

#include <QStringList>

#include <algorithm>

namespace tallowmark {

namespace {

// The placeholder stands for "no real context" and is never locked or followed.
bool isPlaceholder(const ResolvedContext &context)
{
    return context.contextKey == ResolvedContext::placeholder().contextKey;
}

// The signature of a live context in log lines: raw type, key and display title.
QString signatureOf(const ResolvedContext &context)
{
    return rawValue(context.contextType) + QLatin1Char('|') + context.contextKey + QLatin1Char('|')
        + context.displayTitle;
}

QString subtitleFor(AppContextType type)
{
    switch (type) {
    case AppContextType::project: return QStringLiteral("Project");
    case AppContextType::browserDomain:
    case AppContextType::browserURL: return QStringLiteral("Website");
    case AppContextType::app:
    case AppContextType::global: return QStringLiteral("App");
    }
    return QStringLiteral("App");
}

} // namespace

ContextLock::ContextLock(OverlayContextSource &source, QObject *parent)
    : QObject(parent)
    , m_source(source)
    , m_live(source.currentContext())
{
}

bool ContextLock::isAcceptable(const ResolvedContext &context) const
{
    return !m_source.isTallowMarkApp(context.activeApp) && !isPlaceholder(context);
}

std::optional<ResolvedContext> ContextLock::fallback()
{
    if (const auto lastReal = m_source.lastRealResolvedContext(); lastReal && isAcceptable(*lastReal))
        return lastReal;
    ResolvedContext lastApp = m_source.contextForLastNonTallowMarkActiveApp();
    if (!isAcceptable(lastApp))
        return std::nullopt;
    return lastApp;
}

std::optional<ResolvedContext> ContextLock::lockable(const std::optional<ResolvedContext> &context)
{
    if (!context)
        return std::nullopt;
    if (isAcceptable(*context))
        return context;
    cardLog(QStringLiteral("warning: attempted to use ignored context=") + TallowMarkDiagnostics::outside(context->contextKey)
                + QStringLiteral("; falling back to last real context"),
            TallowMarkDiagnosticsLevel::warning);
    return fallback();
}

std::optional<ResolvedContext> ContextLock::followable(const std::optional<ResolvedContext> &context)
{
    if (!context)
        return std::nullopt;
    if (isAcceptable(*context))
        return context;
    return fallback();
}

std::optional<ResolvedContext> ContextLock::contextOf(const ContextLayerOption &layer)
{
    if (m_source.isTallowMarkApp(layer.sourceApp)) {
        cardLog(QStringLiteral("warning: ignored context layer rejected key=") + TallowMarkDiagnostics::outside(layer.contextKey),
                TallowMarkDiagnosticsLevel::warning);
        return std::nullopt;
    }
    ResolvedContext context;
    context.contextType = layer.contextType;
    context.contextKey = layer.contextKey;
    context.displayTitle = layer.displayTitle;
    context.displaySubtitle = subtitleFor(layer.contextType);
    context.activeApp = layer.sourceApp;
    context.displayIcon = layer.displayIcon;
    context.iconPath = layer.iconPath;
    context.browserURL = layer.browserURL;
    context.browserDomain = layer.browserDomain;
    return context;
}

void ContextLock::setLocked(std::optional<ResolvedContext> context)
{
    publish(this, m_locked, std::move(context), &ContextLock::lockedChanged);
}

void ContextLock::setLive(ResolvedContext context)
{
    publish(this, m_live, std::move(context), &ContextLock::liveChanged);
}

void ContextLock::setDiffersFromLive(bool differs)
{
    publish(this, m_differsFromLive, differs, &ContextLock::differsFromLiveChanged);
}

void ContextLock::setLayers(ContextLayerList layers)
{
    publish(this, m_layers, std::move(layers), &ContextLock::layersChanged);
}

void ContextLock::setFrontmostNotice(std::optional<QString> notice)
{
    publish(this, m_frontmostNotice, std::move(notice), &ContextLock::frontmostNoticeChanged);
}

void ContextLock::lock(const ResolvedContext &context)
{
    const auto cleaned = lockable(context);
    if (!cleaned) {
        cardLog(QStringLiteral("warning: attempted to lock ignored overlay context"), TallowMarkDiagnosticsLevel::warning);
        return;
    }
    setLocked(cleaned);
    const bool differs = m_live.contextKey != cleaned->contextKey;
    setDiffersFromLive(differs);
    m_lastLoggedSwitchVisibility = differs;
    m_lastLoggedKeyWhileLocked.reset();
    cardLog(QStringLiteral("locked context on open; lockedContext=") + cleaned->contextKey + QStringLiteral(" title=")
            + cleaned->displayTitle);
}

void ContextLock::forgetLoggedLiveKey()
{
    m_lastLoggedKeyWhileLocked.reset();
}

void ContextLock::unlock()
{
    setLocked(std::nullopt);
    setLive(fallback().value_or(ResolvedContext::placeholder()));
    setDiffersFromLive(false);
    m_lastLoggedLiveSignature.reset();
    m_lastLoggedSwitchVisibility.reset();
    m_lastLoggedKeyWhileLocked.reset();
}

void ContextLock::clearLayers()
{
    setLayers({});
}

void ContextLock::recomputeLayers()
{
    if (!m_locked) {
        setLayers({});
        return;
    }
    const ResolvedContext &locked = *m_locked;
    if (m_source.isTallowMarkApp(locked.activeApp)) {
        setLayers({});
        cardLog(QStringLiteral("warning: context layers skipped for ignored context=") + TallowMarkDiagnostics::outside(locked.contextKey),
                TallowMarkDiagnosticsLevel::warning);
        return;
    }
    ContextLayerList layers = m_layerResolver.resolveLayers(locked);
    for (ContextLayerOption &layer : layers)
        layer.isSelected = layer.contextKey == locked.contextKey;
    if (layers == m_layers)
        return;
    QStringList keys;
    for (const ContextLayerOption &layer : layers)
        keys.append(layer.contextKey);
    setLayers(layers);
    cardLog(QStringLiteral("[LayerSwitcher] recomputed layers=") + QString::number(layers.size()) + QStringLiteral(" keys=[")
            + keys.join(QLatin1Char('|')) + QStringLiteral("] lockedContext=") + locked.contextKey);
}

void ContextLock::follow(const ResolvedContext &published, bool cardOpen)
{
    const std::optional<ResolvedContext> context = followable(published);
    if (!context)
        return;

    const bool changed = context->contextKey != m_live.contextKey || context->displayTitle != m_live.displayTitle
        || context->contextType != m_live.contextType;
    if (changed) {
        setLive(*context);
        const QString signature = signatureOf(*context);
        if (m_lastLoggedLiveSignature != signature) {
            m_lastLoggedLiveSignature = signature;
            cardLog(QStringLiteral("currentLiveContext updated key=") + context->contextKey + QStringLiteral(" type=")
                    + rawValue(context->contextType) + QStringLiteral(" title=") + context->displayTitle);
        }
    }

    if (!cardOpen || !m_locked)
        return;

    const QString &lockedKey = m_locked->contextKey;
    const bool differs = context->contextKey != lockedKey;
    if (m_differsFromLive != differs) {
        setDiffersFromLive(differs);
        if (m_lastLoggedSwitchVisibility != differs) {
            m_lastLoggedSwitchVisibility = differs;
            cardLog(QStringLiteral("footer switch button ") + (differs ? QStringLiteral("shown") : QStringLiteral("hidden"))
                    + QStringLiteral("; lockedContext=") + lockedKey + QStringLiteral(" currentLiveContext=")
                    + context->contextKey);
        }
    }
    if (changed && differs && m_lastLoggedKeyWhileLocked != context->contextKey) {
        m_lastLoggedKeyWhileLocked = context->contextKey;
        cardLog(QStringLiteral("active app changed while overlay visible; lockedContext=") + lockedKey
                + QStringLiteral(" currentContext=") + context->contextKey + QStringLiteral(" currentTitle=")
                + context->displayTitle);
    }
}

void ContextLock::showWebsiteIcon(const QString &contextKey, const QString &iconPath, const QImage &icon)
{
    if (m_locked && m_locked->contextKey == contextKey) {
        ResolvedContext locked = *m_locked;
        locked.displayIcon = icon;
        locked.iconPath = iconPath;
        setLocked(std::move(locked));
    }
    if (m_live.contextKey == contextKey) {
        ResolvedContext live = m_live;
        live.displayIcon = icon;
        live.iconPath = iconPath;
        setLive(std::move(live));
    }
}

std::optional<ContextLayerOption> ContextLock::alternateLayer() const
{
    const auto found = std::find_if(m_layers.begin(), m_layers.end(),
                                    [](const ContextLayerOption &layer) { return !layer.isSelected; });
    return found == m_layers.end() ? std::nullopt : std::optional<ContextLayerOption>(*found);
}

bool ContextLock::canSwitchToLive() const
{
    return m_differsFromLive && !m_source.isTallowMarkApp(m_live.activeApp);
}

} // namespace tallowmark
