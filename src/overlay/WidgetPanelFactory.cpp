#include "overlay/WidgetPanelFactory.h"

#include "overlay/TallowMarkMediaPreviewPanel.h"
#include "overlay/TallowMarkOverlayPanel.h"

namespace tallowmark {

WidgetPanelFactory::WidgetPanelFactory(PanelWindowSystem &windowSystem)
    : m_windowSystem(windowSystem)
{
}

std::unique_ptr<PanelSurface> WidgetPanelFactory::makeOverlayPanel(OverlayPanelCallbacks callbacks)
{
    auto panel = std::make_unique<TallowMarkOverlayPanel>(m_windowSystem, std::move(callbacks));
    if (makeOverlayContent)
        panel->setContent(makeOverlayContent());
    return panel;
}

std::unique_ptr<PanelSurface> WidgetPanelFactory::makeMediaPreviewPanel(MediaPreviewPanelCallbacks callbacks)
{
    return std::make_unique<TallowMarkMediaPreviewPanel>(m_windowSystem, std::move(callbacks));
}

} // namespace tallowmark
