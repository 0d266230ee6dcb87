#include "views/KeyboardNavigation.h"

#include "views/Painting.h"
#include "views/Theme.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace tallowmark {

namespace Ring = Theme::FocusRing;

namespace {

const char *const defaultProperty = "tallowmarkDefaultButton";

bool isReturn(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
}

bool isUsable(const QAbstractButton *button)
{
    return button->isVisible() && button->isEnabled();
}

const char *const ringFrameProperty = "tallowmarkFocusFrame";
const char *const ringRadiusProperty = "tallowmarkFocusRadius";
const char *const ringsItselfProperty = "tallowmarkRingsItself";

// The widget a focused control is ringed by: the nearest frame around it, else the control.
QWidget *ringedWidget(QWidget *focus)
{
    for (QWidget *widget = focus; widget && !widget->isWindow(); widget = widget->parentWidget()) {
        if (widget->property(ringFrameProperty).toBool())
            return widget;
    }
    return focus;
}

// Where a ring may stand without being cut by a parent sized to its control: the window, or the
// viewport the control scrolls in (a ring outside it would stand over what the list hides).
QWidget *ringHost(QWidget *target)
{
    QWidget *widget = target->parentWidget();
    while (widget && !widget->isWindow()) {
        QWidget *above = widget->parentWidget();
        auto *scrollArea = qobject_cast<QAbstractScrollArea *>(above);
        if (scrollArea && scrollArea->viewport() == widget)
            return widget;
        widget = above;
    }
    return widget;
}

double ringRadius(const QWidget &target)
{
    const QVariant radius = target.property(ringRadiusProperty);
    return radius.isValid() ? std::min(radius.toDouble(), target.height() / 2.0)
                            : std::min(target.height() / 2.0, Ring::maximumRadius);
}

} // namespace

// The ring: a child of the window (or of the scrolling viewport), above the control and a little
// larger, that lets every click through and follows the control and each parent between them.
class FocusRingWidget final : public QWidget {
public:
    FocusRingWidget(QWidget &target, QWidget &host)
        : QWidget(&host)
        , m_target(&target)
    {
        setObjectName(QStringLiteral("FocusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        setFocusPolicy(Qt::NoFocus);
        for (QWidget *widget = &target; widget && widget != &host; widget = widget->parentWidget()) {
            widget->installEventFilter(this);
            m_followed.append(widget);
        }
        follow();
    }

    ~FocusRingWidget() override
    {
        for (const QPointer<QWidget> &widget : std::as_const(m_followed)) {
            if (widget)
                widget->removeEventFilter(this);
        }
    }

    QWidget *target() const { return m_target; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
            // Now, and again after the parents' own handling, so the new place is read.
            follow();
            QMetaObject::invokeMethod(this, &FocusRingWidget::follow, Qt::QueuedConnection);
            if (event->type() == QEvent::Hide)
                hide();
            break;
        default:
            break;
        }
        return false;
    }

    void paintEvent(QPaintEvent *) override
    {
        if (!m_target)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF ring = QRectF(rect());
        const double radius = std::min(ringRadius(*m_target) + Ring::outset, std::min(ring.width(), ring.height()) / 2);
        // A dark line between control and ring keeps the ring apart from a control of its own
        // colour (a switch that is on).
        const double gap = Ring::outset - Ring::width;
        Painting::strokeRounded(painter, ring.adjusted(Ring::width, Ring::width, -Ring::width, -Ring::width),
                                radius - Ring::width, QColor(Ring::separator), gap);
        Painting::strokeRounded(painter, ring, radius, QColor(Ring::color), Ring::width);
    }

private:
    void follow()
    {
        if (!m_target || !parentWidget())
            return;
        // The control may have left the host since (a page taken out of its window): nothing to
        // follow, and mapping between the two would be mapping between strangers.
        if (!parentWidget()->isAncestorOf(m_target)) {
            hide();
            return;
        }
        const int outset = int(Ring::outset);
        const QPoint at = m_target->mapTo(parentWidget(), QPoint(0, 0));
        setGeometry(QRect(at, m_target->size()).adjusted(-outset, -outset, outset, outset));
        setVisible(m_target->isVisibleTo(parentWidget()));
        raise();
        update();
    }

    QPointer<QWidget> m_target;
    QList<QPointer<QWidget>> m_followed;
};

KeyboardNavigation::KeyboardNavigation()
    : QObject(qApp)
{
    setObjectName(QStringLiteral("KeyboardNavigation"));
    qApp->installEventFilter(this);
}

void KeyboardNavigation::install()
{
    if (!qApp || qApp->findChild<KeyboardNavigation *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    new KeyboardNavigation();
}

void KeyboardNavigation::markDefault(QAbstractButton *button)
{
    if (button)
        button->setProperty(defaultProperty, true);
}

bool KeyboardNavigation::isDefault(const QWidget *button)
{
    return button && button->property(defaultProperty).toBool();
}

QAbstractButton *KeyboardNavigation::defaultButton(const QWidget *window)
{
    if (!window)
        return nullptr;
    QAbstractButton *found = nullptr;
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (isDefault(button) && isUsable(button))
            found = button;
    }
    return found;
}

QWidget *KeyboardNavigation::focusRingTarget()
{
    if (!qApp)
        return nullptr;
    const auto *navigation = qApp->findChild<KeyboardNavigation *>(QString(), Qt::FindDirectChildrenOnly);
    if (!navigation)
        return nullptr;
    if (navigation->m_selfRinged)
        return navigation->m_selfRinged;
    if (!navigation->m_ring || !navigation->m_ring->isVisible())
        return nullptr;
    return navigation->m_ring->target();
}

void KeyboardNavigation::markRingFrame(QWidget *frame)
{
    if (frame)
        frame->setProperty(ringFrameProperty, true);
}

void KeyboardNavigation::setRingRadius(QWidget *control, double cornerRadius)
{
    if (control)
        control->setProperty(ringRadiusProperty, cornerRadius);
}

void KeyboardNavigation::markRingsItself(QWidget *control)
{
    if (control)
        control->setProperty(ringsItselfProperty, true);
}

bool KeyboardNavigation::ringsHere(const QWidget *control)
{
    return control && control->hasFocus() && focusRingTarget() == control;
}

void KeyboardNavigation::paintRingInside(QPainter &painter, const QRectF &shape, double cornerRadius)
{
    Painting::strokeRounded(painter, shape, std::min(cornerRadius, std::min(shape.width(), shape.height()) / 2),
                            QColor(Ring::color), Ring::width);
}

void KeyboardNavigation::focusByKeyboard(QWidget *control)
{
    // The reason Tab gives: the ring follows.
    if (!control)
        return;
    if (qApp) {
        if (auto *navigation = qApp->findChild<KeyboardNavigation *>(QString(), Qt::FindDirectChildrenOnly))
            navigation->m_keyboardMovesFocus = true;
    }
    control->setFocus(Qt::TabFocusReason);
}

bool KeyboardNavigation::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            m_keyboardMovesFocus = true;
            // Tab where focus cannot move (one control, or a window that gave it focus itself)
            // still shows where the focus is.
            QTimer::singleShot(0, this, [this] {
                QWidget *focus = QApplication::focusWidget();
                if (m_keyboardMovesFocus && focus && (focus->focusPolicy() & Qt::TabFocus) && !focus->isWindow()
                    && focusRingTarget() != ringedWidget(focus))
                    showRing(focus);
            });
        }
        if (watched->isWidgetType() && isReturn(*key))
            return handleReturn(static_cast<QWidget *>(watched));
        return false;
    }
    case QEvent::FocusIn:
        if (watched->isWidgetType() && static_cast<QWidget *>(watched) == QApplication::focusWidget()) {
            switch (static_cast<QFocusEvent *>(event)->reason()) {
            case Qt::TabFocusReason:
            case Qt::BacktabFocusReason:
                // Qt also says "Tab" when it moves focus on from a control that went away; after
                // a click that is no keyboard focus and gets no ring.
                if (m_keyboardMovesFocus)
                    showRing(static_cast<QWidget *>(watched));
                else
                    hideRing();
                break;
            case Qt::PopupFocusReason:
                // A menu opening leaves the ring where it is; the focus coming back when it closes
                // (Escape, or an entry taken by the keyboard) brings the ring back with it.
                if (static_cast<QWidget *>(watched)->isWindow())
                    break;
                if (m_keyboardMovesFocus)
                    showRing(static_cast<QWidget *>(watched));
                else
                    hideRing();
                break;
            default:
                hideRing();
                break;
            }
        }
        return false;
    case QEvent::FocusOut:
        if (watched == m_selfRinged)
            repaintSelfRinged(m_selfRinged);
        return false;
    case QEvent::MouseButtonPress:
        m_keyboardMovesFocus = false;
        hideRing();
        return false;
    default:
        return false;
    }
}

bool KeyboardNavigation::handleReturn(QWidget *receiver)
{
    QWidget *focus = QApplication::focusWidget();
    // A focused button that let Return pass (its own keys come first) is pressed by it: the event
    // has just moved from the button to its parent.
    auto *focusedButton = qobject_cast<QAbstractButton *>(focus);
    if (focusedButton && focus->parentWidget() == receiver && isUsable(focusedButton)) {
        focusedButton->click();
        return true;
    }
    // Return that reached the window untaken presses its default button.
    if (receiver->isWindow()) {
        if (QAbstractButton *button = defaultButton(receiver)) {
            button->click();
            return true;
        }
    }
    return false;
}

void KeyboardNavigation::showRing(QWidget *focus)
{
    QWidget *target = ringedWidget(focus);
    if (!target->parentWidget() || target->isWindow()) {
        hideRing();
        return;
    }
    if (target->property(ringsItselfProperty).toBool()) {
        if (m_selfRinged == target) {
            repaintSelfRinged(target);
            return;
        }
        hideRing();
        m_selfRinged = target;
        repaintSelfRinged(target);
        return;
    }
    if (m_ring && m_ring->target() == target) {
        m_ring->show();
        return;
    }
    hideRing();
    if (QWidget *host = ringHost(target)) {
        m_ring = new FocusRingWidget(*target, *host);
        m_ring->setVisible(target->isVisibleTo(host));
    }
}

void KeyboardNavigation::hideRing()
{
    if (m_ring)
        m_ring->deleteLater();
    m_ring = nullptr;
    if (QWidget *ringed = m_selfRinged) {
        m_selfRinged = nullptr;
        repaintSelfRinged(ringed);
    }
}

void KeyboardNavigation::repaintSelfRinged(QWidget *control)
{
    control->update();
    if (auto *scrollArea = qobject_cast<QAbstractScrollArea *>(control))
        scrollArea->viewport()->update();
}

} // namespace tallowmark

#include "moc_KeyboardNavigation.cpp"
