#pragma once

#include "core/OverlayMode.h"
#include "core/OverlayPresentationState.h"
#include "core/OverlayTriggerSource.h"
#include "overlay/HotCorner.h"
#include "overlay/OverlayPlacement.h"
#include "overlay/PanelSurface.h"
#include "platform/PointerAndScreens.h"

#include <QObject>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>

namespace tallowmark {

// The card's panel: built on first use, then only shown and hidden; which face it shows and whether
// it is open; where it stands (the trigger's corner of the trigger's screen) and how large it is; the
// keyboard it asks for. Counts its hides, so work that finishes after one leaves the card alone.
class CardWindow final : public QObject {
    Q_OBJECT

public:
    // What the quick card shows, which decides its height.
    struct QuickCardContent {
        qsizetype rows = 0;
        bool mediaTab = false;
        bool pendingImage = false;
    };

    CardWindow(PanelFactory &panels, PointerAndScreens &screens, OverlayPanelCallbacks panelCallbacks,
               std::function<QuickCardContent()> quickCardContent, QObject *parent = nullptr);
    ~CardWindow() override;

    OverlayMode mode() const { return m_mode; }
    void setMode(OverlayMode mode);
    OverlayPresentationState presentationState() const { return m_presentationState; }
    void setPresentationState(OverlayPresentationState state);
    // Either face is open.
    bool isOpen() const;
    // Open, or still on screen.
    bool isShowingOrPresenting() const;
    quint64 hides() const { return m_hides; }

    PanelSurface *panel() const { return m_panel.get(); }
    PanelSurface &makePanelIfNeeded();
    bool isPanelShown() const { return m_panel && m_panel->isShown(); }
    // A point (global) on the shown panel.
    bool holds(const QPointF &point) const;

    // An opening: where it was triggered, then the quick card shown there with the keyboard.
    void aim(OverlayTriggerSource source, HotCorner preferredCorner, const ScreenGeometry &screen);
    void presentQuickCard(const ScreenGeometry &screen, std::optional<HotCorner> triggeredBy, quint32 userTime);
    // A hide: closing, and one hide more.
    void beginClosing();
    void orderOut();
    // A switch of faces: the face, then its place (animated when shown).
    void enterFace(OverlayMode face, const ScreenGeometry &screen);
    void placeFace(OverlayMode face, const ScreenGeometry &screen);

    // The screen under the pointer, else the main screen, else the first; none when none is attached.
    std::optional<ScreenGeometry> activeScreen() const;
    // The card's screen: the panel's, else the last opening's, else the one under the pointer.
    std::optional<ScreenGeometry> cardScreen() const;
    QSize quickCardSize() const;
    // The card's frame, or where the quick card would stand at its corner of the area.
    QRect cardFrame(const QRect &area) const;
    void resizeQuickCardToContentIfNeeded(bool animated);
    // After another panel closed: the shown card takes the keyboard back, if this program is active.
    void takeKeyboardBack();

    int inputFocusRequest() const { return m_inputFocusRequest; }
    int searchFocusRequest() const { return m_searchFocusRequest; }
    void requestInputFocus();
    void requestSearchFocus();

signals:
    void modeChanged();
    void presentationStateChanged();
    void inputFocusRequestChanged();
    void searchFocusRequestChanged();
    // One turn after the window manager answered the card's keyboard request: the opening may now
    // wait for the disk.
    void keyboardRequestAnswered();

private:
    // Shows the panel with the keyboard; when the window manager did not give it, raises the panel
    // to status level and asks once more. Then asks the composer for the keyboard again.
    void presentPanelAsKey(const ScreenGeometry &screen, quint32 userTime);
    void logPresentation(const ScreenGeometry &screen);
    OverlayPlacement placement(OverlayMode mode, const ScreenGeometry &screen, std::optional<HotCorner> triggeredBy) const;
    QRect heldUnderPointer(const QRect &cornerFrame, const ScreenGeometry &screen) const;

    PanelFactory &m_panels;
    PointerAndScreens &m_screens;
    const OverlayPanelCallbacks m_panelCallbacks;
    const std::function<QuickCardContent()> m_quickCardContent;
    std::unique_ptr<PanelSurface> m_panel;
    OverlayMode m_mode = OverlayMode::quickCard;
    OverlayPresentationState m_presentationState = OverlayPresentationState::closed;
    HotCorner m_preferredCorner = HotCorner::bottomRight;
    HotCorner m_placementCorner = HotCorner::bottomRight;
    std::optional<ScreenGeometry> m_screen;
    OverlayTriggerSource m_triggerSource = OverlayTriggerSource::debug;
    int m_inputFocusRequest = 0;
    int m_searchFocusRequest = 0;
    quint64 m_hides = 0;
};

} // namespace tallowmark
