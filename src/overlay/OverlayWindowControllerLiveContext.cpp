// Following the live context while the card is locked, and the two ways the user moves the lock.
#include "overlay/OverlayWindowController.h"

#include "core/ContextTitle.h"
#include "overlay/OverlayContextSource.h"

#include <QCoreApplication>

namespace tallowmark {

void OverlayWindowController::switchToCurrentContext()
{
    const std::optional<ResolvedContext> target = m_contextLock.lockable(m_contextLock.live());
    if (!target) {
        log(QStringLiteral("warning: current live context unavailable for switch"), TallowMarkDiagnosticsLevel::error);
        return;
    }
    const QString previousKey =
        m_contextLock.locked() ? m_contextLock.locked()->contextKey : QStringLiteral("nil");
    m_mediaPreview.close(false);
    moveLock(*target, false);
    log(QStringLiteral("user switched from locked context=") + previousKey + QStringLiteral(" to current context=")
        + visibleOverlayContext().contextKey + QStringLiteral(" title=") + visibleOverlayContext().displayTitle);
}

void OverlayWindowController::switchToContextLayer(const ContextLayerOption &layer)
{
    const std::optional<ResolvedContext> context = m_contextLock.contextOf(layer);
    if (!context)
        return;
    log(QStringLiteral("[LayerSwitcher] switching layer from=")
        + (m_contextLock.locked() ? m_contextLock.locked()->contextKey : QStringLiteral("nil"))
        + QStringLiteral(" to=") + layer.contextKey + QStringLiteral(" title=") + layer.displayTitle
        + QStringLiteral(" type=") + rawValue(layer.contextType));

    moveLock(*context, m_contextLock.live().contextKey != layer.contextKey);
    log(QStringLiteral("[LayerSwitcher] layer switch complete; newLockedContext=") + layer.contextKey
        + QStringLiteral(" databaseContextId=") + (m_storedContext.row() ? m_storedContext.row()->id : QStringLiteral("nil")));
}

// What both switches do once they know the new lock: the selection and editing belong to the old
// one, the layers and lists to the new one.
void OverlayWindowController::moveLock(const ResolvedContext &context, bool differsFromLive)
{
    m_contextLock.lock(context);
    m_contextLock.setDiffersFromLive(differsFromLive);
    m_contextLock.forgetLoggedLiveKey();
    m_draft.setEditingItem(std::nullopt);
    m_selection.select(std::nullopt);
    m_selection.editInline(std::nullopt);
    m_contextLock.recomputeLayers();
    m_storedContext.prepareForLockedContext();
    showSaveStatus(QCoreApplication::translate("QuickCard", "Switched to %1").arg(polishedContextTitle(context.displayTitle)),
                   successStatusColor());
}

} // namespace tallowmark
