#include "overlay/card/CardWindow.h"

#include "overlay/OverlayPlacementService.h"
#include "overlay/ScreenLocator.h"
#include "overlay/card/CardSupport.h"

#include <QGuiApplication>
#include <QMetaObject>

namespace tallowmark {

namespace Placement = OverlayPlacementService;

CardWindow::CardWindow(PanelFactory &panels, PointerAndScreens &screens, OverlayPanelCallbacks panelCallbacks,
                       std::function<QuickCardContent()> quickCardContent, QObject *parent)
    : QObject(parent)
    , m_panels(panels)
    , m_screens(screens)
    , m_panelCallbacks(std::move(panelCallbacks))
    , m_quickCardContent(std::move(quickCardContent))
{
}

CardWindow::~CardWindow() = default;

void CardWindow::setMode(OverlayMode mode)
{
    publish(this, m_mode, mode, &CardWindow::modeChanged);
}

void CardWindow::setPresentationState(OverlayPresentationState state)
{
    publish(this, m_presentationState, state, &CardWindow::presentationStateChanged);
}

bool CardWindow::isOpen() const
{
    return m_presentationState == OverlayPresentationState::openQuickCard
        || m_presentationState == OverlayPresentationState::openExpanded;
}

bool CardWindow::isShowingOrPresenting() const
{
    return m_presentationState != OverlayPresentationState::closed || isPanelShown();
}

bool CardWindow::holds(const QPointF &point) const
{
    return isPanelShown() && ScreenLocator::contains(QRectF(m_panel->frame()), point);
}

PanelSurface &CardWindow::makePanelIfNeeded()
{
    if (m_panel)
        return *m_panel;
    m_panel = m_panels.makeOverlayPanel(m_panelCallbacks);
    m_panel->setFrame(QRect(0, 0, Placement::quickCardWidth, 292));
    m_panel->setLevel(PanelLevel::floating);
    // X11 has neither window levels nor spaces: both levels keep the panel above other windows, and
    // "all spaces" (collection behaviour 265) becomes sticky on every desktop.
    cardLog(QStringLiteral("panel created panelLevel=3 fallbackPanelLevel=25 collectionBehavior=265 "
                           "(above other windows, sticky on every desktop)"));
    return *m_panel;
}

void CardWindow::aim(OverlayTriggerSource source, HotCorner preferredCorner, const ScreenGeometry &screen)
{
    m_preferredCorner = preferredCorner;
    m_triggerSource = source;
    m_screen = screen;
}

void CardWindow::presentQuickCard(const ScreenGeometry &screen, std::optional<HotCorner> triggeredBy, quint32 userTime)
{
    const OverlayPlacement placed = placement(OverlayMode::quickCard, screen, triggeredBy);
    m_placementCorner = placed.placementCorner;
    m_panel->setFrame(placed.finalFrame);
    m_panel->layoutContent();

    m_panel->setLevel(PanelLevel::floating);
    presentPanelAsKey(screen, userTime);
}

void CardWindow::presentPanelAsKey(const ScreenGeometry &screen, quint32 userTime)
{
    PanelSurface *panel = m_panel.get();
    // Ordered front by the request itself, once: each raise and level asked again is another round
    // of the window manager's restacking and state changes.
    // The window manager answers a keyboard request later; the second request for the composer's
    // focus follows the answer, so it lands in a window that holds the keyboard.
    panel->makeKeyAndOrderFront(userTime, [this, panel, screen, userTime](bool isKey) {
        if (panel != m_panel.get() || !panel->isShown())
            return;
        if (!isKey) {
            panel->setLevel(PanelLevel::status);
            cardLog(QStringLiteral("panel did not become key; raised panelLevel=")
                    + QString::number(static_cast<int>(PanelLevel::status)));
            panel->makeKeyAndOrderFront(userTime);
            logPresentation(screen);
        }
        QMetaObject::invokeMethod(
            this,
            [this, panel] {
                if (panel == m_panel.get() && panel->isShown())
                    requestInputFocus();
                emit keyboardRequestAnswered();
            },
            Qt::QueuedConnection);
    });
    logPresentation(screen);
}

void CardWindow::logPresentation(const ScreenGeometry &screen)
{
    // A verbose line, dropped unless developer mode is on: its frames are written out only then.
    if (!TallowMarkDiagnostics::isVerboseLoggingEnabled())
        return;
    using Placement::rectText;
    using TallowMarkDiagnostics::boolText;
    cardLog(QStringLiteral("mode=") + rawValue(m_mode) + QStringLiteral(" screenFrame=") + rectText(screen.frame.toRect())
            + QStringLiteral(" panelLevel=") + QString::number(static_cast<int>(m_panel->level()))
            + QStringLiteral(" visible=") + boolText(m_panel->isShown()) + QStringLiteral(" key=")
            + boolText(m_panel->isKey()) + QStringLiteral(" panelFrame=") + rectText(m_panel->frame()));
}

void CardWindow::beginClosing()
{
    setPresentationState(OverlayPresentationState::closing);
    ++m_hides;
}

void CardWindow::orderOut()
{
    if (m_panel)
        m_panel->orderOut();
}

void CardWindow::enterFace(OverlayMode face, const ScreenGeometry &screen)
{
    setMode(face);
    setPresentationState(face == OverlayMode::expandedContext ? OverlayPresentationState::openExpanded
                                                              : OverlayPresentationState::openQuickCard);
    m_screen = screen;
}

void CardWindow::placeFace(OverlayMode face, const ScreenGeometry &screen)
{
    const OverlayPlacement placed = placement(face, screen, m_placementCorner);
    if (m_panel->isShown()) {
        m_panel->animateFrame(placed.finalFrame, Placement::frameAnimationDuration);
        m_panel->makeKeyAndOrderFront(0);
        return;
    }
    m_panel->setFrame(placed.finalFrame);
    m_panel->setLevel(PanelLevel::floating);
    presentPanelAsKey(screen, 0);
}

std::optional<ScreenGeometry> CardWindow::activeScreen() const
{
    return ScreenLocator::activeScreen(m_screens);
}

std::optional<ScreenGeometry> CardWindow::cardScreen() const
{
    // A hidden panel still stands where the last opening put it; until it is shown again, the
    // screen of the opening under way counts.
    if (isPanelShown()) {
        if (auto screen = ScreenLocator::screen(QRectF(m_panel->frame()).center(), m_screens))
            return screen;
    }
    if (m_screen)
        return m_screen;
    return ScreenLocator::activeScreen(m_screens);
}

QSize CardWindow::quickCardSize() const
{
    const std::optional<ScreenGeometry> screen = cardScreen();
    const QuickCardContent content = m_quickCardContent();
    return Placement::quickCardSize(content.rows, content.mediaTab, content.pendingImage,
                                    screen ? screen->visibleFrame.toRect() : QRect());
}

QRect CardWindow::cardFrame(const QRect &area) const
{
    return m_panel ? m_panel->frame() : Placement::frameAtCorner(quickCardSize(), area, screenCorner(m_placementCorner));
}

OverlayPlacement CardWindow::placement(OverlayMode mode, const ScreenGeometry &screen,
                                       std::optional<HotCorner> triggeredBy) const
{
    const QRect area = screen.visibleFrame.toRect();
    QSize size = Placement::expandedSize;
    if (mode != OverlayMode::expandedContext) {
        const QuickCardContent content = m_quickCardContent();
        size = Placement::quickCardSize(content.rows, content.mediaTab, content.pendingImage, area);
    }
    OverlayPlacement placement;
    placement.preferredCorner = m_preferredCorner;
    placement.placementCorner = triggeredBy.value_or(m_preferredCorner);
    placement.requestedFrame = Placement::frameAtCorner(size, area, screenCorner(placement.placementCorner));
    placement.finalFrame = Placement::clampedFrame(placement.requestedFrame, area, Placement::edgeInset);
    placement.clamped = placement.finalFrame != placement.requestedFrame;

    // Verbose lines, dropped unless developer mode is on: their frames are written out only then.
    if (!TallowMarkDiagnostics::isVerboseLoggingEnabled())
        return placement;
    const QString prefix = QStringLiteral("[TallowMarkPlacement]");
    TallowMarkDiagnostics::log(
        QStringLiteral("source=") + rawValue(m_triggerSource) + QStringLiteral(" mode=") + rawValue(mode)
            + QStringLiteral(" preferredCorner=") + rawValue(m_preferredCorner) + QStringLiteral(" placementCorner=")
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

void CardWindow::resizeQuickCardToContentIfNeeded(bool animated)
{
    if (m_mode != OverlayMode::quickCard || !m_panel)
        return;
    const std::optional<ScreenGeometry> screen = cardScreen();
    if (!screen)
        return;
    m_screen = screen;
    const QRect frame = heldUnderPointer(placement(OverlayMode::quickCard, *screen, m_placementCorner).finalFrame, *screen);
    if (!Placement::frameDiffersMeaningfully(m_panel->frame(), frame))
        return;
    cardLog(QStringLiteral("quick card height updated; recentCount=") + QString::number(m_quickCardContent().rows)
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
QRect CardWindow::heldUnderPointer(const QRect &cornerFrame, const ScreenGeometry &screen) const
{
    const QRect current = m_panel->frame();
    if (!m_panel->isShown() || !QRectF(current).contains(m_screens.pointerLocation()))
        return cornerFrame;
    QRect held = cornerFrame;
    held.moveTop(current.top());
    return Placement::clampedFrame(held, screen.visibleFrame.toRect(), Placement::edgeInset);
}

void CardWindow::takeKeyboardBack()
{
    if (!isPanelShown() || QGuiApplication::applicationState() != Qt::ApplicationActive)
        return;
    m_panel->orderFrontRegardless();
    m_panel->makeKeyAndOrderFront(0);
    requestInputFocus();
}

void CardWindow::requestInputFocus()
{
    ++m_inputFocusRequest;
    emit inputFocusRequestChanged();
}

void CardWindow::requestSearchFocus()
{
    ++m_searchFocusRequest;
    emit searchFocusRequestChanged();
}

} // namespace tallowmark
