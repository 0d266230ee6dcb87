#include "overlay/card/ContextSwitcher.h"

#include "core/ContextTitle.h"
#include "overlay/card/CardMediaPreview.h"
#include "overlay/card/CardSelection.h"
#include "overlay/card/CardStatusLine.h"
#include "overlay/card/CardSupport.h"
#include "overlay/card/ComposerDraft.h"
#include "overlay/card/ContextLock.h"
#include "overlay/card/StoredContext.h"

#include <QCoreApplication>

namespace tallowmark {

ContextSwitcher::ContextSwitcher(Parts parts)
    : m_parts(parts)
{
}

void ContextSwitcher::switchToLiveContext()
{
    ContextLock &lock = m_parts.lock;
    const std::optional<ResolvedContext> target = lock.lockable(lock.live());
    if (!target) {
        cardLog(QStringLiteral("warning: current live context unavailable for switch"), TallowMarkDiagnosticsLevel::error);
        return;
    }
    const QString previousKey = lock.locked() ? lock.locked()->contextKey : QStringLiteral("nil");
    m_parts.mediaPreview.close(false);
    moveLock(*target, false);
    cardLog(QStringLiteral("user switched from locked context=") + previousKey + QStringLiteral(" to current context=")
            + lock.visible().contextKey + QStringLiteral(" title=") + lock.visible().displayTitle);
}

void ContextSwitcher::switchToLayer(const ContextLayerOption &layer)
{
    ContextLock &lock = m_parts.lock;
    const std::optional<ResolvedContext> context = lock.contextOf(layer);
    if (!context)
        return;
    cardLog(QStringLiteral("[LayerSwitcher] switching layer from=")
            + (lock.locked() ? lock.locked()->contextKey : QStringLiteral("nil")) + QStringLiteral(" to=")
            + layer.contextKey + QStringLiteral(" title=") + layer.displayTitle + QStringLiteral(" type=")
            + rawValue(layer.contextType));

    moveLock(*context, lock.live().contextKey != layer.contextKey);
    const std::optional<ContextRecord> &row = m_parts.storedContext.row();
    cardLog(QStringLiteral("[LayerSwitcher] layer switch complete; newLockedContext=") + layer.contextKey
            + QStringLiteral(" databaseContextId=") + (row ? row->id : QStringLiteral("nil")));
}

void ContextSwitcher::moveLock(const ResolvedContext &context, bool differsFromLive)
{
    m_parts.lock.lock(context);
    m_parts.lock.setDiffersFromLive(differsFromLive);
    m_parts.lock.forgetLoggedLiveKey();
    m_parts.draft.setEditingItem(std::nullopt);
    m_parts.selection.select(std::nullopt);
    m_parts.selection.editInline(std::nullopt);
    m_parts.lock.recomputeLayers();
    m_parts.storedContext.prepareForLockedContext();
    m_parts.statusLine.show(
        QCoreApplication::translate("QuickCard", "Switched to %1").arg(polishedContextTitle(context.displayTitle)),
        CardStatusLine::successColor());
}

} // namespace tallowmark
