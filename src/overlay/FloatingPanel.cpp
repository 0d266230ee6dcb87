#include "overlay/FloatingPanel.h"

#include "overlay/PanelKeyMap.h"
#include "views/ViewEnvironment.h"

#include <QApplication>
#include <QEasingCurve>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWindow>

namespace tallowmark {

namespace {

// The ease-in-ease-out timing curve of the frame animation.
QEasingCurve easeInEaseOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

} // namespace

FloatingPanel::FloatingPanel(PanelWindowSystem &windowSystem, QString defaultTitle, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_windowSystem(windowSystem)
    , m_defaultTitle(std::move(defaultTitle))
    , m_keyStatusTimer(new QTimer(this))
    , m_firstFrameTimer(new QTimer(this))
{
    // Made with an alpha channel whatever the compositor does now: it can start or stop while the
    // panel lives. Without one, the content paints an opaque body and shapes the panel to it.
    if (m_windowSystem.supportsTranslucency()) {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(m_defaultTitle);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The window's own events (key presses, focus) are seen before any child widget sees them.
    winId();
    windowHandle()->installEventFilter(this);
    m_keyStatusTimer->setSingleShot(true);
    m_keyStatusTimer->setInterval(keyStatusWait);
    connect(m_keyStatusTimer, &QTimer::timeout, this, &FloatingPanel::settleKeyStatus);
    m_firstFrameTimer->setSingleShot(true);
    m_firstFrameTimer->setInterval(firstFrameWait);
    connect(m_firstFrameTimer, &QTimer::timeout, this, &FloatingPanel::revealFirstFrame);
}

FloatingPanel::~FloatingPanel() = default;

void FloatingPanel::setTitle(const QString &title)
{
    setWindowTitle(title.isEmpty() ? m_defaultTitle : title);
}

void FloatingPanel::setFrame(const QRect &frame)
{
    if (m_frameAnimation)
        m_frameAnimation->stop();
    setGeometry(frame);
}

void FloatingPanel::animateFrame(const QRect &frame, std::chrono::milliseconds duration)
{
    // Without motion (the desktop asks for less, or tests) the frame changes at once.
    if (!ViewEnvironment::motionEnabled() || !isVisible() || duration.count() <= 0) {
        setFrame(frame);
        return;
    }
    if (!m_frameAnimation) {
        m_frameAnimation = new QVariantAnimation(this);
        m_frameAnimation->setEasingCurve(easeInEaseOut());
        connect(m_frameAnimation, &QVariantAnimation::valueChanged, this,
                [this](const QVariant &value) { setGeometry(value.toRect()); });
    }
    m_frameAnimation->stop();
    m_frameAnimation->setDuration(static_cast<int>(duration.count()));
    m_frameAnimation->setStartValue(geometry());
    m_frameAnimation->setEndValue(frame);
    m_frameAnimation->start();
}

void FloatingPanel::setLevel(PanelLevel level)
{
    m_level = level;
    m_windowSystem.applyLevel(*this, level);
}

void FloatingPanel::orderFrontRegardless()
{
    if (isVisible()) {
        raise();
        m_windowSystem.applyLevel(*this, m_level);
        return;
    }
    m_windowSystem.prepareToShow(*this);
    // A compositor draws a window as soon as it is mapped, before its first frame is painted
    // (showing whatever the server kept of an earlier showing): the panel stays clear until then.
    // Without one the X server ignores the opacity, and each change of it is a property written and
    // its notice read back for nothing.
    m_awaitingFirstFrame = true;
    m_firstFrameRepaintAsked = false;
    m_exposedWhileAwaiting = false;
    m_exposureCheckQueued = false;
    ++m_showingTurn;
    if (ViewEnvironment::translucentWindows())
        setWindowOpacity(0.0);
    m_firstFrameTimer->start();
    show();
    // Each widget shown asks for its paint in a posted event. Handled now, before the window
    // system's exposure, those asks are painted with it; handled after it, they paint the whole
    // panel once more.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    // Mapped with its level already in its state (prepareToShow): asked for again, the window
    // manager would write the same state anew, and Qt reads each such change back from the server.
    raise();
}

void FloatingPanel::makeKeyAndOrderFront(quint32 userTime, std::function<void(bool isKey)> keyStatusKnown)
{
    orderFrontRegardless();
    m_pendingKeyStatus = std::move(keyStatusKnown);
    if (!isActiveWindow())
        m_windowSystem.requestActivation(*this, userTime);
    syncActiveWindow();
    if (isActiveWindow())
        settleKeyStatus();
    else if (m_pendingKeyStatus)
        m_keyStatusTimer->start();
}

void FloatingPanel::setFirstFrameWait(std::chrono::milliseconds wait)
{
    m_firstFrameTimer->setInterval(wait);
}

// Runs after the paint that drew the first frame has been flushed to the window.
void FloatingPanel::revealFirstFrame()
{
    m_firstFrameTimer->stop();
    if (!m_awaitingFirstFrame)
        return;
    m_awaitingFirstFrame = false;
    setWindowOpacity(1.0);
}

void FloatingPanel::orderOut()
{
    if (m_frameAnimation)
        m_frameAnimation->stop();
    hide();
}

void FloatingPanel::layoutContent()
{
    if (QLayout *panelLayout = layout())
        panelLayout->activate();
}

void FloatingPanel::setContent(QWidget *content)
{
    if (m_content == content)
        return;
    delete m_content;
    m_content = content;
    if (content)
        layout()->addWidget(content);
}

void FloatingPanel::settleKeyStatus()
{
    m_keyStatusTimer->stop();
    if (auto callback = std::exchange(m_pendingKeyStatus, {}))
        callback(isActiveWindow());
}

// Qt keeps a hidden window as its focus window until the window system's focus-out has settled
// (a few hundred milliseconds), and then takes a focus-in for the same window as no change: the
// widgets' active window stays empty, with no caret, although the panel holds the keyboard.
void FloatingPanel::syncActiveWindow()
{
    // Qt 6.5 deprecates this for activateWindow(), which asks the window system again; the window
    // system has already given the panel the keyboard, only the widgets' record is behind.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    if (isVisible() && windowHandle()->isActive() && QApplication::activeWindow() != this)
        QApplication::setActiveWindow(this);
    QT_WARNING_POP
}

bool FloatingPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle()) {
        // Qt drops what changed while the window was unmapped and, once exposed, puts the frame of
        // the previous showing back: once Qt has handled the exposure, the whole panel is painted anew,
        // unless Qt's own handling of it already painted all of it (event()). Then that was the first
        // frame, painted and shown before this call runs, and the same call reveals it.
        if (event->type() == QEvent::Expose && m_awaitingFirstFrame && !m_firstFrameRepaintAsked
            && !m_exposureCheckQueued) {
            m_exposedWhileAwaiting = true;
            m_exposureCheckQueued = true;
            QMetaObject::invokeMethod(
                this,
                [this, turn = m_showingTurn] {
                    if (turn != m_showingTurn || !m_awaitingFirstFrame)
                        return;
                    m_exposureCheckQueued = false;
                    if (m_firstFrameRepaintAsked) {
                        revealFirstFrame();
                        return;
                    }
                    m_firstFrameRepaintAsked = true;
                    update();
                },
                Qt::QueuedConnection);
        }
        if (event->type() == QEvent::KeyPress)
            return windowKeyPress(*static_cast<QKeyEvent *>(event));
        if (event->type() == QEvent::FocusIn) {
            // After Qt's own handling of the focus change.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    syncActiveWindow();
                    if (isActiveWindow() && m_pendingKeyStatus)
                        settleKeyStatus();
                },
                Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool FloatingPanel::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Paint && m_awaitingFirstFrame) {
        // The whole panel painted after its exposure: every widget drew what it shows now, so that
        // is the first frame; painting it all again would only cost the opening. (A shaped panel's
        // shape is its native window's, which does not clip the paint.)
        if (m_exposedWhileAwaiting && !m_firstFrameRepaintAsked
            && (QRegion(rect()) - static_cast<QPaintEvent *>(event)->region()).isEmpty())
            m_firstFrameRepaintAsked = true;
        // Only for this showing: a panel hidden and shown again before this runs waits for its own frame.
        // The call queued at the exposure reveals a frame painted before it runs.
        if (m_firstFrameRepaintAsked && !m_exposureCheckQueued) {
            QMetaObject::invokeMethod(
                this,
                [this, turn = m_showingTurn] {
                    if (turn == m_showingTurn)
                        revealFirstFrame();
                },
                Qt::QueuedConnection);
        }
    }
    if (event->type() == QEvent::WindowActivate && m_pendingKeyStatus)
        settleKeyStatus();
    else if (event->type() == QEvent::WindowDeactivate)
        didResignKey();
    return handled;
}

// Reached when no focused child took the key; Escape never goes further than the panel.
void FloatingPanel::keyPressEvent(QKeyEvent *event)
{
    const PanelKeyPress press{event->key(), event->modifiers(), m_windowSystem.isCapsLockOn(*event)};
    if (classifyPanelKey(press) == PanelKeyAction::escape) {
        event->accept();
        if (onEscapePressed)
            onEscapePressed();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tallowmark

#include "moc_FloatingPanel.cpp"
