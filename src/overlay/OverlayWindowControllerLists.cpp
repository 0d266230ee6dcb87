// The stored context's lists as the views ask for them, and what the quit keeps.
#include "overlay/OverlayWindowController.h"

#include <chrono>

namespace tallowmark {

bool OverlayWindowController::keepUnsavedWorkForQuit()
{
    const bool storeDone = m_storedContext.worker().waitForDone(std::chrono::milliseconds(0));
    if (!storeDone && m_contextLock.locked() && m_draft.holdsWork()) {
        log(QStringLiteral("quitting while the store is busy; the draft is kept"));
        m_draft.markUnsaved();
    }
    return storeDone;
}

void OverlayWindowController::loadMoreExpandedItemsFromView()
{
    if (m_window.mode() != OverlayMode::expandedContext)
        return;
    m_lists.extendPages();
    m_storedContext.reloadLists(false);
}

// The quick card holds only its own rows, so they are looked in too.
void OverlayWindowController::archiveSelectedItemFromShortcut()
{
    if (!m_selection.selectedItemID())
        return;
    if (const std::optional<NoteRecord> item = m_lists.listedItem(*m_selection.selectedItemID(), m_draft.tab()))
        archiveItemFromView(*item);
}

} // namespace tallowmark
