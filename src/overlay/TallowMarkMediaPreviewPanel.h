#pragma once

#include "overlay/FloatingPanel.h"

namespace tallowmark {

// The panel that shows one stored image beside the card. It can be dragged by its background and
// reports losing the keyboard, so a click elsewhere closes it.
class TallowMarkMediaPreviewPanel final : public FloatingPanel {
    Q_OBJECT

public:
    TallowMarkMediaPreviewPanel(PanelWindowSystem &windowSystem, MediaPreviewPanelCallbacks callbacks,
                                QWidget *parent = nullptr);

protected:
    void didResignKey() override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    std::function<void()> m_onDidResignKey;
};

} // namespace tallowmark
