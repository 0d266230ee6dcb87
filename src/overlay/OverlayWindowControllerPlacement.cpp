// Where the card stands, how large it is, and the switch between its two faces.
#include "overlay/OverlayWindowController.h"


namespace tallowmark {

void OverlayWindowController::transition(OverlayMode target)
{
    if (m_window.presentationState() == OverlayPresentationState::closed)
        return;
    m_mediaPreview.close(false);
    m_window.makePanelIfNeeded();
    const std::optional<ScreenGeometry> screen = m_window.cardScreen();
    if (!screen)
        return;
    if (target == OverlayMode::expandedContext && m_window.mode() != target)
        m_lists.resetPages();
    m_window.enterFace(target, *screen);
    m_storedContext.reloadLists(false);
    m_window.placeFace(target, *screen);
}

void OverlayWindowController::openMediaInExpandedFromView(const NoteRecord &item)
{
    if (item.type != NoteType::media)
        return;
    m_mediaPreview.close(false);
    m_selection.select(item.id);
    m_draft.setTab(QuickCardTab::media);
    m_selection.preview(std::nullopt);
    transition(OverlayMode::expandedContext);
}

void OverlayWindowController::toggleExpandedMode()
{
    transition(m_window.mode() == OverlayMode::quickCard ? OverlayMode::expandedContext : OverlayMode::quickCard);
}

} // namespace tallowmark
