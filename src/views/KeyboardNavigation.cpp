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
#include <utility>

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

} // namespace

// Where the ring is drawn: the nearest ancestor that does not clip it, the window or the viewport
// of a scroll area (which rightly clips what is scrolled out of sight). A sibling of the control
// was clipped by its parent wherever the control sat at the parent's edge.
static QWidget *ringHost(QWidget &target)
{
    QWidget *host = target.parentWidget();
    while (host && !host->isWindow()) {
        const auto *area = qobject_cast<QAbstractScrollArea *>(host->parentWidget());
        if (area && area->viewport() == host)
            break;
        host = host->parentWidget();
    }
    return host;
}

// The ring: drawn above the control and a little larger, in the ancestor that leaves it room, and
// letting every click through. It follows the control and every widget between the two.
class FocusRingWidget final : public QWidget {
public:
    explicit FocusRingWidget(QWidget &target)
        : QWidget(ringHost(target))
        , m_target(&target)
    {
        setObjectName(QStringLiteral("FocusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        setFocusPolicy(Qt::NoFocus);
        for (QWidget *widget = &target; widget && widget != parentWidget(); widget = widget->parentWidget()) {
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
        case QEvent::DynamicPropertyChange:
            follow();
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
        const double radius = targetRadius() + Ring::outset;
        const QRectF ring = QRectF(rect());
        // A dark line between control and ring keeps the ring apart from a control of its own
        // colour (a switch that is on).
        const double gap = Ring::outset - Ring::width;
        Painting::strokeRounded(painter, ring.adjusted(Ring::width, Ring::width, -Ring::width, -Ring::width),
                                radius - Ring::width, QColor(Ring::separator), gap);
        Painting::strokeRounded(painter, ring, radius, QColor(Ring::color), Ring::width);
    }

private:
    // The control's own corner radius where it tells it; a capsule's otherwise.
    double targetRadius() const
    {
        const QVariant declared = m_target->property(KeyboardNavigation::focusRadiusProperty);
        if (declared.isValid())
            return std::min(declared.toDouble(), m_target->height() / 2.0);
        return std::min(m_target->height() / 2.0, Ring::maximumRadius);
    }

    void follow()
    {
        if (!m_target || !parentWidget())
            return;
        const int outset = int(Ring::outset);
        const QRect bounds(m_target->mapTo(parentWidget(), QPoint(0, 0)), m_target->size());
        setGeometry(bounds.adjusted(-outset, -outset, outset, outset));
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

void KeyboardNavigation::setFocusRadius(QWidget *control, double radius)
{
    if (control)
        control->setProperty(focusRadiusProperty, radius);
}

QWidget *KeyboardNavigation::focusRingTarget()
{
    if (!qApp)
        return nullptr;
    const auto *navigation = qApp->findChild<KeyboardNavigation *>(QString(), Qt::FindDirectChildrenOnly);
    if (!navigation || !navigation->m_ring || !navigation->m_ring->isVisible())
        return nullptr;
    return navigation->m_ring->target();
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
                    && !(m_ring && m_ring->target() == focus))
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
            default:
                hideRing();
                break;
            }
        }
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

void KeyboardNavigation::showRing(QWidget *target)
{
    if (!target->parentWidget() || target->isWindow()) {
        hideRing();
        return;
    }
    if (m_ring && m_ring->target() == target)
        return;
    hideRing();
    m_ring = new FocusRingWidget(*target);
}

void KeyboardNavigation::hideRing()
{
    if (m_ring)
        m_ring->deleteLater();
    m_ring = nullptr;
}

} // namespace tallowmark
