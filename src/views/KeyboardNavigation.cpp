#include "views/KeyboardNavigation.h"

#include "views/Painting.h"
#include "views/Theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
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

} // namespace

// The ring: a sibling of the control, above it and a little larger, that lets every click through.
class FocusRingWidget final : public QWidget {
public:
    explicit FocusRingWidget(QWidget &target)
        : QWidget(target.parentWidget())
        , m_target(&target)
    {
        setObjectName(QStringLiteral("FocusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        setFocusPolicy(Qt::NoFocus);
        target.installEventFilter(this);
        follow();
        show();
    }

    ~FocusRingWidget() override
    {
        if (m_target)
            m_target->removeEventFilter(this);
    }

    QWidget *target() const { return m_target; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_target)
            return false;
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::ZOrderChange:
            follow();
            break;
        case QEvent::Hide:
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
        const double targetRadius = m_target->property("tallowmarkFocusRadius").isValid()
            ? m_target->property("tallowmarkFocusRadius").toDouble()
            : std::min(m_target->height() / 2.0, Ring::maximumRadius);
        Painting::strokeRounded(painter, ring, targetRadius + Ring::outset, QColor(Ring::color), Ring::width);
    }

private:
    void follow()
    {
        if (!m_target || m_target->parentWidget() != parentWidget())
            return;
        const int outset = int(Ring::outset);
        setGeometry(m_target->geometry().adjusted(-outset, -outset, outset, outset));
        setVisible(m_target->isVisible());
        raise();
        update();
    }

    QPointer<QWidget> m_target;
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
    if (!navigation || !navigation->m_ring || !navigation->m_ring->isVisible())
        return nullptr;
    return navigation->m_ring->target();
}

bool KeyboardNavigation::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (watched->isWidgetType() && isReturn(*static_cast<QKeyEvent *>(event)))
            return handleReturn(static_cast<QWidget *>(watched));
        return false;
    case QEvent::FocusIn:
        if (watched->isWidgetType() && static_cast<QWidget *>(watched) == QApplication::focusWidget()) {
            switch (static_cast<QFocusEvent *>(event)->reason()) {
            case Qt::TabFocusReason:
            case Qt::BacktabFocusReason:
                showRing(static_cast<QWidget *>(watched));
                break;
            default:
                hideRing();
                break;
            }
        }
        return false;
    case QEvent::MouseButtonPress:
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
    if (m_ring && m_ring->target() == target) {
        m_ring->show();
        return;
    }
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
