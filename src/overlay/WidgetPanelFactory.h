#pragma once

#include "overlay/PanelSurface.h"
#include "platform/PanelWindowSystem.h"

#include <functional>

namespace tallowmark {

// Builds the real panels: top-level windows on the given window system.
class WidgetPanelFactory final : public PanelFactory {
public:
    explicit WidgetPanelFactory(PanelWindowSystem &windowSystem);

    // The card's root view, made once, when the overlay panel is built; no content when unset.
    std::function<QWidget *()> makeOverlayContent;

    std::unique_ptr<PanelSurface> makeOverlayPanel(OverlayPanelCallbacks callbacks) override;
    std::unique_ptr<PanelSurface> makeMediaPreviewPanel(MediaPreviewPanelCallbacks callbacks) override;

private:
    PanelWindowSystem &m_windowSystem;
};

} // namespace tallowmark
