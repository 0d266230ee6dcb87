// Following the live context while the card is locked, and the two ways the user moves the lock.
#include "overlay/OverlayWindowController.h"

#include "core/ContextTitle.h"
#include "overlay/OverlayContextSource.h"

#include <QCoreApplication>

namespace tallowmark {

namespace {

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

void OverlayWindowController::handleActiveContextChangeWhileVisible(const ResolvedContext &published)
{
    const std::optional<ResolvedContext> context = sanitizedLiveContext(published);
    if (!context)
        return;

    const bool changed = context->contextKey != m_currentLiveContext.contextKey
        || context->displayTitle != m_currentLiveContext.displayTitle
        || context->contextType != m_currentLiveContext.contextType;
    if (changed) {
        setCurrentLiveContext(*context);
        const QString signature = liveContextSignature(*context);
        if (m_lastLoggedLiveContextSignature != signature) {
            m_lastLoggedLiveContextSignature = signature;
            log(QStringLiteral("currentLiveContext updated key=") + context->contextKey + QStringLiteral(" type=")
                + rawValue(context->contextType) + QStringLiteral(" title=") + context->displayTitle);
        }
    }

    if (m_presentationState != OverlayPresentationState::openQuickCard
        && m_presentationState != OverlayPresentationState::openExpanded)
        return;
    if (!m_lockedOverlayContext)
        return;

    const QString &lockedKey = m_lockedOverlayContext->contextKey;
    const bool differs = context->contextKey != lockedKey;
    if (m_currentContextDiffersFromLock != differs) {
        setCurrentContextDiffersFromLock(differs);
        if (m_lastLoggedSwitchVisibilityState != differs) {
            m_lastLoggedSwitchVisibilityState = differs;
            log(QStringLiteral("footer switch button ") + (differs ? QStringLiteral("shown") : QStringLiteral("hidden"))
                + QStringLiteral("; lockedContext=") + lockedKey + QStringLiteral(" currentLiveContext=")
                + context->contextKey);
        }
    }
    if (changed && differs && m_lastLoggedContextKeyWhileLocked != context->contextKey) {
        m_lastLoggedContextKeyWhileLocked = context->contextKey;
        log(QStringLiteral("active app changed while overlay visible; lockedContext=") + lockedKey
            + QStringLiteral(" currentContext=") + context->contextKey + QStringLiteral(" currentTitle=")
            + context->displayTitle);
    }
}

void OverlayWindowController::switchToCurrentContext()
{
    const std::optional<ResolvedContext> target = sanitizedLockedContext(m_currentLiveContext);
    if (!target) {
        log(QStringLiteral("warning: current live context unavailable for switch"), TallowMarkDiagnosticsLevel::error);
        return;
    }
    const QString previousKey =
        m_lockedOverlayContext ? m_lockedOverlayContext->contextKey : QStringLiteral("nil");
    closeMediaPreviewPanel(false);
    moveLock(*target, false);
    log(QStringLiteral("user switched from locked context=") + previousKey + QStringLiteral(" to current context=")
        + visibleOverlayContext().contextKey + QStringLiteral(" title=") + visibleOverlayContext().displayTitle);
}

void OverlayWindowController::switchToContextLayer(const ContextLayerOption &layer)
{
    if (m_contextSource.isTallowMarkApp(layer.sourceApp)) {
        log(QStringLiteral("warning: ignored context layer rejected key=") + TallowMarkDiagnostics::outside(layer.contextKey), TallowMarkDiagnosticsLevel::warning);
        return;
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

    log(QStringLiteral("[LayerSwitcher] switching layer from=")
        + (m_lockedOverlayContext ? m_lockedOverlayContext->contextKey : QStringLiteral("nil"))
        + QStringLiteral(" to=") + layer.contextKey + QStringLiteral(" title=") + layer.displayTitle
        + QStringLiteral(" type=") + rawValue(layer.contextType));

    moveLock(context, m_currentLiveContext.contextKey != layer.contextKey);
    log(QStringLiteral("[LayerSwitcher] layer switch complete; newLockedContext=") + layer.contextKey
        + QStringLiteral(" databaseContextId=") + (m_databaseContext ? m_databaseContext->id : QStringLiteral("nil")));
}

// What both switches do once they know the new lock: the selection and editing belong to the old
// one, the layers and lists to the new one.
void OverlayWindowController::moveLock(const ResolvedContext &context, bool differsFromLive)
{
    lockOverlayContext(context);
    setCurrentContextDiffersFromLock(differsFromLive);
    m_lastLoggedContextKeyWhileLocked.reset();
    m_editingItem.reset();
    setSelectedItemID(std::nullopt);
    setActiveInlineEditingItemID(std::nullopt);
    recomputeAvailableLayers();
    prepareStorageForLockedContext();
    showSaveStatus(QCoreApplication::translate("QuickCard", "Switched to %1").arg(polishedContextTitle(context.displayTitle)),
                   successStatusColor());
}

void OverlayWindowController::recomputeAvailableLayers()
{
    if (!m_lockedOverlayContext) {
        setAvailableContextLayers({});
        return;
    }
    const ResolvedContext &locked = *m_lockedOverlayContext;
    if (m_contextSource.isTallowMarkApp(locked.activeApp)) {
        setAvailableContextLayers({});
        log(QStringLiteral("warning: context layers skipped for ignored context=") + TallowMarkDiagnostics::outside(locked.contextKey), TallowMarkDiagnosticsLevel::warning);
        return;
    }
    ContextLayerList layers = m_contextLayerResolver.resolveLayers(locked);
    for (ContextLayerOption &layer : layers)
        layer.isSelected = layer.contextKey == locked.contextKey;
    if (layers == m_availableContextLayers)
        return;
    QStringList keys;
    for (const ContextLayerOption &layer : layers)
        keys.append(layer.contextKey);
    setAvailableContextLayers(layers);
    log(QStringLiteral("[LayerSwitcher] recomputed layers=") + QString::number(layers.size()) + QStringLiteral(" keys=[")
        + keys.join(QLatin1Char('|')) + QStringLiteral("] lockedContext=") + locked.contextKey);
}

} // namespace tallowmark
