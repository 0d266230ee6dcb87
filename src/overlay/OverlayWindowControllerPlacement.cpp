// Where the card stands, how large it is, and the switch between its two faces.
#include "overlay/OverlayWindowController.h"

#include "overlay/OverlayPlacementService.h"
#include "overlay/ScreenLocator.h"
#include "store/TallowMarkDiagnostics.h"

namespace tallowmark {

namespace Placement = OverlayPlacementService;

void OverlayWindowController::transition(OverlayMode target)
{
    if (m_window.presentationState() == OverlayPresentationState::closed)
        return;
    closeMediaPreviewPanel(false);
    m_window.makePanelIfNeeded();
    const std::optional<ScreenGeometry> screen = m_window.cardScreen();
    if (!screen)
        return;
    if (target == OverlayMode::expandedContext && m_window.mode() != target)
        m_expandedItemLimit = expandedFirstPage;
    m_window.enterFace(target, *screen);
    loadItemsForCurrentDatabaseContext(false);
    m_window.placeFace(target, *screen);
}

void OverlayWindowController::toggleExpandedMode()
{
    transition(m_window.mode() == OverlayMode::quickCard ? OverlayMode::expandedContext : OverlayMode::quickCard);
}

} // namespace tallowmark
