// The floating panel beside the card that previews one stored image.
#include "overlay/OverlayWindowController.h"

#include "overlay/OverlayPlacementService.h"

#include <QGuiApplication>

namespace tallowmark {

namespace Placement = OverlayPlacementService;

PanelSurface &OverlayWindowController::makeMediaPreviewPanelIfNeeded()
{
    if (m_mediaPreviewPanel)
        return *m_mediaPreviewPanel;
    MediaPreviewPanelCallbacks callbacks;
    callbacks.onEscapePressed = [this] { closeMediaPreviewPanel(true); };
    // Ordering the panel out also takes its keyboard; that loss is the close itself.
    callbacks.onDidResignKey = [this] {
        if (!m_isClosingMediaPreviewPanel && m_mediaPreviewPanel && m_mediaPreviewPanel->isShown())
            closeMediaPreviewPanel(true);
    };
    m_mediaPreviewPanel = m_panelFactory.makeMediaPreviewPanel(std::move(callbacks));
    m_mediaPreviewPanel->setFrame(QRect(0, 0, 640, 480));
    m_mediaPreviewPanel->setLevel(PanelLevel::status);
    return *m_mediaPreviewPanel;
}

void OverlayWindowController::presentMediaPreviewPanel(PanelSurface &panel, const ScreenGeometry &screen)
{
    panel.orderFrontRegardless();
    panel.makeKeyAndOrderFront(0);
    log(QStringLiteral("media preview presented screenFrame=") + Placement::rectText(screen.frame.toRect())
        + QStringLiteral(" panelFrame=") + Placement::rectText(panel.frame()));
}

void OverlayWindowController::closeMediaPreviewPanel(bool refocusQuickCard)
{
    if (!m_mediaPreviewPanel) {
        m_previewPanelMediaNoteID.reset();
        return;
    }
    m_isClosingMediaPreviewPanel = true;
    m_mediaPreviewPanel->orderOut();
    m_isClosingMediaPreviewPanel = false;
    m_previewPanelMediaNoteID.reset();
    if (!refocusQuickCard)
        return;
    // One turn later, so the closing event has finished first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_panel || !m_panel->isShown() || QGuiApplication::applicationState() != Qt::ApplicationActive)
                return;
            m_panel->orderFrontRegardless();
            m_panel->makeKeyAndOrderFront(0);
            requestInputFocus();
        },
        Qt::QueuedConnection);
}

QRect OverlayWindowController::mediaPreviewFrame(QSize panelSize, const ScreenGeometry &screen) const
{
    const QRect area = screen.visibleFrame.toRect();
    // Without a panel, the card's frame is where the quick card would stand at its corner.
    const QRect cardFrame = m_panel
        ? m_panel->frame()
        : Placement::frameAtCorner(quickCardSize(), area, screenCorner(m_quickCardPlacementCorner));
    return Placement::mediaPreviewFrame(panelSize, area, cardFrame);
}

} // namespace tallowmark
