#pragma once

#include "platform/PanelWindowSystem.h"

#include <QRect>

#include <chrono>
#include <functional>
#include <memory>

class QWidget;

namespace tallowmark {

// One floating panel as the overlay controller drives it: shown and hidden, placed, raised and given
// the keyboard. The real one is a top-level window (FloatingPanel); tests drive a recording fake.
class PanelSurface {
public:
    virtual ~PanelSurface() = default;

    virtual bool isShown() const = 0;
    // The panel is the active window and holds the keyboard.
    virtual bool isKey() const = 0;
    // Global coordinates, y downwards.
    virtual QRect frame() const = 0;
    // At once; a running frame animation stops.
    virtual void setFrame(const QRect &frame) = 0;
    // Eases in and out over the duration; at once when animations are off.
    virtual void animateFrame(const QRect &frame, std::chrono::milliseconds duration) = 0;
    virtual PanelLevel level() const = 0;
    virtual void setLevel(PanelLevel level) = 0;
    // Shows the panel (on every desktop, above other windows) without asking for the keyboard.
    virtual void orderFrontRegardless() = 0;
    // Shows the panel and asks for the keyboard, with the X time of the user action that led here
    // (0 when unknown). Whether the panel became key is known only later: keyStatusKnown, when
    // given, is called once with the answer, at the latest a short while after the request.
    virtual void makeKeyAndOrderFront(quint32 userTime, std::function<void(bool isKey)> keyStatusKnown = {}) = 0;
    virtual void orderOut() = 0;
    // Lays the content out at once, so the first frame shown is complete.
    virtual void layoutContent() = 0;
    // The panel shows this widget and owns it; an earlier content is deleted.
    virtual void setContent(QWidget *content) = 0;
};

// The overlay panel's keyboard shortcuts; each runs inside the key event.
struct OverlayPanelCallbacks {
    std::function<void()> onEscapePressed;
    std::function<void()> onToggleExpansionPressed;
    std::function<void()> onFocusSearchPressed;
    std::function<void()> onFocusInputPressed;
    std::function<void()> onOpenDashboardPressed;
    std::function<void()> onArchiveSelectedPressed;
    // A paste found nothing to insert for a reason the user should hear.
    std::function<void(const QString &)> onPasteProblem;
    // The pointer left the panel for the desktop (not for one of the panel's own menus).
    std::function<void()> onPointerLeft;
};

struct MediaPreviewPanelCallbacks {
    std::function<void()> onEscapePressed;
    // After the panel lost the keyboard, once per loss.
    std::function<void()> onDidResignKey;
};

// Builds the two panels on first use; the controller keeps them until it ends.
class PanelFactory {
public:
    virtual ~PanelFactory() = default;

    virtual std::unique_ptr<PanelSurface> makeOverlayPanel(OverlayPanelCallbacks callbacks) = 0;
    virtual std::unique_ptr<PanelSurface> makeMediaPreviewPanel(MediaPreviewPanelCallbacks callbacks) = 0;
};

} // namespace tallowmark
