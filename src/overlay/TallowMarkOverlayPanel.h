#pragma once

#include "overlay/FloatingPanel.h"
#include "overlay/PanelKeyMap.h"
#include "platform/Logger.h"

#include <QElapsedTimer>

#include <chrono>

namespace tallowmark {

// The panel of the quick card and its expanded view. Its Ctrl shortcuts are decided before the
// focused text field sees the key: the card's own become callbacks, and the standard editing keys
// are sent to the focused field explicitly, with one diagnostic line each.
class TallowMarkOverlayPanel final : public FloatingPanel {
    Q_OBJECT

public:
    TallowMarkOverlayPanel(PanelWindowSystem &windowSystem, OverlayPanelCallbacks callbacks, QWidget *parent = nullptr);

    const OverlayPanelCallbacks &callbacks() const { return m_callbacks; }

    // Whether the key press was one of the panel's shortcuts and was handled here; otherwise it
    // goes on to the focused field as usual.
    bool performKeyEquivalent(const QKeyEvent &event);

    // A keyboard lost this soon after the pointer left the card followed the pointer.
    static constexpr std::chrono::milliseconds keyboardFollowsPointerWithin{500};

protected:
    bool windowKeyPress(const QKeyEvent &event) override { return performKeyEquivalent(event); }
    void leaveEvent(QEvent *event) override;
    void didResignKey() override;

private:
    bool sendStandardEdit(PanelKeyAction action);

    OverlayPanelCallbacks m_callbacks;
    QElapsedTimer m_sincePointerLeft;
    Logger m_logger{QStringLiteral("OverlayInput")};
};

} // namespace tallowmark
