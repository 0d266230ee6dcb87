#include "views/ToggleSwitch.h"

#include "views/AccessibleControls.h"
#include "views/KeyboardNavigation.h"

#include "views/Painting.h"
#include "views/SettingsTheme.h"
#include "views/ViewEnvironment.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>

namespace tallowmark {

namespace Style = Theme::Switch;

ToggleSwitch::ToggleSwitch(Props props, Callbacks callbacks, QWidget *parent)
    : QAbstractButton(parent)
    , m_props(props)
    , m_callbacks(std::move(callbacks))
    , m_knobPosition(props.isOn ? 1.0 : 0.0)
    , m_animation(new QVariantAnimation(this))
{
    AccessibleControls::install();
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    KeyboardNavigation::setRingRadius(this, KeyboardNavigation::capsuleRadius);
    setEnabled(m_props.enabled);
    setCursor(Qt::PointingHandCursor);
    m_animation->setDuration(Style::animationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_knobPosition = value.toDouble();
        update();
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onToggle)
            m_callbacks.onToggle(!m_props.isOn);
    });
}

void ToggleSwitch::apply(Props props)
{
    if (props == m_props)
        return;
    const bool turned = props.isOn != m_props.isOn;
    m_props = props;
    setEnabled(m_props.enabled);
    if (turned) {
        AccessibleControls::notifyCheckedChanged(this);
        const double target = m_props.isOn ? 1.0 : 0.0;
        m_animation->stop();
        if (ViewEnvironment::motionEnabled() && isVisible()) {
            m_animation->setStartValue(m_knobPosition);
            m_animation->setEndValue(target);
            m_animation->start();
        } else {
            m_knobPosition = target;
        }
    }
    update();
}

QSize ToggleSwitch::sizeHint() const
{
    return {int(Style::width), int(Style::height)};
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!m_props.enabled)
        painter.setOpacity(Style::disabledOpacity);
    const QRectF track = QRectF(0, 0, Style::width, Style::height).translated(
        (width() - Style::width) / 2, (height() - Style::height) / 2);
    const double radius = Painting::capsuleRadius(track);
    Painting::fillRounded(painter, track, radius, QColor(Style::offTrack));
    if (m_knobPosition > 0) {
        painter.save();
        painter.setOpacity(painter.opacity() * m_knobPosition);
        Painting::fillRounded(painter, track, radius, QColor(Style::onTrack));
        painter.restore();
    }
    if (m_knobPosition < 1)
        Painting::strokeRounded(painter, track, radius, QColor(Style::offTrackStroke));

    const double knob = Style::height - 2 * Style::knobInset;
    const double travel = Style::width - 2 * Style::knobInset - knob;
    // On is toward the end of the line: the right, or the left in a right-to-left layout.
    const double towardOn = isRightToLeft() ? 1 - m_knobPosition : m_knobPosition;
    const QRectF knobRect(track.left() + Style::knobInset + travel * towardOn, track.top() + Style::knobInset,
                          knob, knob);
    Painting::paintShadow(painter, knobRect, knob / 2, Style::knobShadow, 2, 1);
    Painting::fillRounded(painter, knobRect, knob / 2, QColor(Style::knob));
}

} // namespace tallowmark

#include "moc_ToggleSwitch.cpp"
