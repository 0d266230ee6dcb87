// Where the card stands, how large it is, and the switch between its two faces.
#include "overlay/OverlayWindowController.h"

#include "overlay/OverlayPlacementService.h"
#include "overlay/ScreenLocator.h"
#include "store/TallowMarkDiagnostics.h"

namespace tallowmark {

namespace Placement = OverlayPlacementService;

std::optional<ScreenGeometry> OverlayWindowController::cardScreen() const
{
    // A hidden panel still stands where the last opening put it; until it is shown again, the
    // screen of the opening under way counts.
    if (m_panel && m_panel->isShown()) {
        if (auto screen = ScreenLocator::screen(QRectF(m_panel->frame()).center(), m_pointerAndScreens))
            return screen;
    }
    if (m_quickCardScreen)
        return m_quickCardScreen;
    return ScreenLocator::activeScreen(m_pointerAndScreens);
}

QSize OverlayWindowController::quickCardSize() const
{
    const std::optional<ScreenGeometry> screen = cardScreen();
    return Placement::quickCardSize(std::ssize(quickCardRecentItems()), m_quickCardTab == QuickCardTab::media,
                                    m_pendingMedia.has_value(), screen ? screen->visibleFrame.toRect() : QRect());
}

OverlayPlacement OverlayWindowController::overlayPlacement(OverlayMode mode, const ScreenGeometry &screen,
                                                           OverlayTriggerSource source, HotCorner preferredCorner,
                                                           std::optional<HotCorner> triggeredCorner) const
{
    const QRect area = screen.visibleFrame.toRect();
    const QSize size = mode == OverlayMode::expandedContext
        ? Placement::expandedSize
        : Placement::quickCardSize(std::ssize(quickCardRecentItems()), m_quickCardTab == QuickCardTab::media,
                                   m_pendingMedia.has_value(), area);
    OverlayPlacement placement;
    placement.preferredCorner = preferredCorner;
    placement.placementCorner = triggeredCorner.value_or(preferredCorner);
    placement.requestedFrame = Placement::frameAtCorner(size, area, screenCorner(placement.placementCorner));
    placement.finalFrame = Placement::clampedFrame(placement.requestedFrame, area, Placement::edgeInset);
    placement.clamped = placement.finalFrame != placement.requestedFrame;

    // Verbose lines, dropped unless developer mode is on: their frames are written out only then.
    if (!TallowMarkDiagnostics::isVerboseLoggingEnabled())
        return placement;
    const QString prefix = QStringLiteral("[TallowMarkPlacement]");
    TallowMarkDiagnostics::log(
        QStringLiteral("source=") + rawValue(source) + QStringLiteral(" mode=") + rawValue(mode)
            + QStringLiteral(" preferredCorner=") + rawValue(preferredCorner) + QStringLiteral(" placementCorner=")
            + rawValue(placement.placementCorner) + QStringLiteral(" screen=") + screen.name
            + QStringLiteral(" screenFrame=") + Placement::rectText(screen.frame.toRect())
            + QStringLiteral(" visibleFrame=") + Placement::rectText(area) + QStringLiteral(" requestedFrame=")
            + Placement::rectText(placement.requestedFrame),
        prefix, Placement::logger());
    TallowMarkDiagnostics::log(
        QStringLiteral("finalFrame=") + Placement::rectText(placement.finalFrame)
            + (placement.clamped ? QStringLiteral(" clampedFrom=") + Placement::rectText(placement.requestedFrame)
                                 : QString()),
        prefix, Placement::logger());
    return placement;
}

void OverlayWindowController::resizeQuickCardToContentIfNeeded(bool animated)
{
    if (m_mode != OverlayMode::quickCard || !m_panel)
        return;
    const std::optional<ScreenGeometry> screen = cardScreen();
    if (!screen)
        return;
    m_quickCardScreen = screen;
    const OverlayPlacement placement = overlayPlacement(OverlayMode::quickCard, *screen, m_overlayTriggerSource,
                                                        m_preferredOverlayCorner, m_quickCardPlacementCorner);
    const QRect frame = heldUnderPointer(placement.finalFrame, *screen);
    if (!Placement::frameDiffersMeaningfully(m_panel->frame(), frame))
        return;
    log(QStringLiteral("quick card height updated; recentCount=") + QString::number(quickCardRecentItems().size())
        + QStringLiteral(" panelFrame=") + Placement::rectText(frame));
    if (m_panel->isShown() && animated) {
        m_panel->animateFrame(frame, Placement::frameAnimationDuration);
        m_panel->makeKeyAndOrderFront(0);
    } else {
        m_panel->setFrame(frame);
    }
}

// The row under the pointer stays where it is: while the pointer is inside the shown card, a new
// height keeps the card's top and moves its bottom, as far as the screen's margin lets it (a card at
// a bottom corner that grows still rises by what does not fit). Once the pointer is out, the card
// goes back to its corner at the next re-fit.
QRect OverlayWindowController::heldUnderPointer(const QRect &cornerFrame, const ScreenGeometry &screen) const
{
    const QRect current = m_panel->frame();
    if (!m_panel->isShown() || !QRectF(current).contains(m_pointerAndScreens.pointerLocation()))
        return cornerFrame;
    QRect held = cornerFrame;
    held.moveTop(current.top());
    return Placement::clampedFrame(held, screen.visibleFrame.toRect(), Placement::edgeInset);
}

void OverlayWindowController::transition(OverlayMode target)
{
    if (m_presentationState == OverlayPresentationState::closed)
        return;
    closeMediaPreviewPanel(false);
    PanelSurface &panel = makePanelIfNeeded();
    const std::optional<ScreenGeometry> screen = cardScreen();
    if (!screen)
        return;
    if (target == OverlayMode::expandedContext && m_mode != target)
        m_expandedItemLimit = expandedFirstPage;
    setMode(target);
    setPresentationState(target == OverlayMode::expandedContext ? OverlayPresentationState::openExpanded
                                                                : OverlayPresentationState::openQuickCard);
    m_quickCardScreen = screen;
    loadItemsForCurrentDatabaseContext(false);

    const OverlayPlacement placement = overlayPlacement(target, *screen, m_overlayTriggerSource,
                                                        m_preferredOverlayCorner, m_quickCardPlacementCorner);
    if (panel.isShown()) {
        panel.animateFrame(placement.finalFrame, Placement::frameAnimationDuration);
        panel.makeKeyAndOrderFront(0);
        return;
    }
    panel.setFrame(placement.finalFrame);
    panel.setLevel(PanelLevel::floating);
    presentPanelAsKey(*screen, 0);
}

void OverlayWindowController::toggleExpandedMode()
{
    transition(m_mode == OverlayMode::quickCard ? OverlayMode::expandedContext : OverlayMode::quickCard);
}

} // namespace tallowmark
