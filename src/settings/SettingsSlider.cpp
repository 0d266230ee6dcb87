#include "settings/SettingsSlider.h"

#include "views/AccessibleControls.h"
#include "views/Painting.h"
#include "views/SettingsTheme.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tallowmark {

namespace SliderStyle = Theme::Slider;

namespace {

// Read as a slider with its value, range and step, and set by a screen reader as by the arrows.
// Where the bridge passes an object's own attributes on (Qt 6.8), the value is told with its unit
// ("250 ms") as AT-SPI's value text; before, a reader says the bare number when it meets the slider.
class SettingsSliderAccessible final : public QAccessibleWidget,
                                       public QAccessibleValueInterface
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    ,
                                       public QAccessibleAttributesInterface
#endif
{
public:
    explicit SettingsSliderAccessible(SettingsSlider *slider)
        : QAccessibleWidget(slider, QAccessible::Slider)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (type == QAccessible::AttributesInterface)
            return static_cast<QAccessibleAttributesInterface *>(this);
#endif
        return QAccessibleWidget::interface_cast(type);
    }

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QList<QAccessible::Attribute> attributeKeys() const override
    {
        return slider().props().valueText.isEmpty() ? QList<QAccessible::Attribute>{}
                                                    : QList<QAccessible::Attribute>{QAccessible::Attribute::Custom};
    }
    QVariant attributeValue(QAccessible::Attribute key) const override
    {
        if (key != QAccessible::Attribute::Custom || slider().props().valueText.isEmpty())
            return {};
        return QVariant::fromValue(QHash<QString, QString>{{QStringLiteral("valuetext"), slider().props().valueText}});
    }
#endif

    QVariant currentValue() const override { return slider().props().value; }
    void setCurrentValue(const QVariant &value) override { slider().setValueFromReader(value.toDouble()); }
    QVariant maximumValue() const override { return slider().props().maximum; }
    QVariant minimumValue() const override { return slider().props().minimum; }
    QVariant minimumStepSize() const override { return slider().props().step; }

private:
    SettingsSlider &slider() const { return *static_cast<SettingsSlider *>(widget()); }
};

QAccessibleInterface *describeSlider(const QString &, QObject *object)
{
    if (auto *slider = qobject_cast<SettingsSlider *>(object))
        return new SettingsSliderAccessible(slider);
    return nullptr;
}

} // namespace

SettingsSlider::SettingsSlider(Props props, Callbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_props(props)
    , m_callbacks(std::move(callbacks))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Reached with Tab; a click does not take the focus from the shortcut recorder.
    setFocusPolicy(Qt::TabFocus);
    setEnabled(m_props.enabled);
    static const bool described = [] {
        QAccessible::installFactory(&describeSlider);
        return true;
    }();
    Q_UNUSED(described)
}

void SettingsSlider::apply(Props props)
{
    if (props == m_props)
        return;
    const bool moved = props.value != m_props.value;
    m_props = props;
    setEnabled(m_props.enabled);
    update();
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (moved && hasFocus() && !m_props.valueText.isEmpty()) {
        // Said with its unit; a reader says a bare number for a value change. (From Qt 6.8 on the
        // reader says the value text itself: said here as well, it was heard twice.)
        AccessibleControls::announce(this, m_props.valueText);
        return;
    }
#endif
    // The value a page is built with is no move: told as one, it reached Orca 51 after the
    // keyboard had, and cut the slider's name and role off its first reading.
    if (moved && isVisible()) {
        QAccessibleValueChangeEvent event(this, m_props.value);
        QAccessible::updateAccessibility(&event);
    }
}

void SettingsSlider::setValueFromReader(double value)
{
    if (isEnabled())
        report(value);
}

double SettingsSlider::stepped(double value, double minimum, double maximum, double step)
{
    if (step <= 0)
        return std::clamp(value, minimum, maximum);
    const double steps = std::round((value - minimum) / step);
    const double lastStep = std::floor((maximum - minimum) / step);
    return minimum + std::clamp(steps, 0.0, lastStep) * step;
}

QSize SettingsSlider::sizeHint() const
{
    return {160, int(SliderStyle::height)};
}

double SettingsSlider::trackLeft() const
{
    return SliderStyle::knobDiameter / 2;
}

double SettingsSlider::trackWidth() const
{
    return std::max(1.0, width() - SliderStyle::knobDiameter);
}

double SettingsSlider::valueAt(double x) const
{
    // Right to left, the smallest value lies at the right end.
    const double along = layoutDirection() == Qt::RightToLeft ? trackLeft() + trackWidth() - x : x - trackLeft();
    const double fraction = std::clamp(along / trackWidth(), 0.0, 1.0);
    return m_props.minimum + fraction * (m_props.maximum - m_props.minimum);
}

void SettingsSlider::report(double value)
{
    const double result = stepped(value, m_props.minimum, m_props.maximum, m_props.step);
    if (result != m_props.value && m_callbacks.onChange)
        m_callbacks.onChange(result);
}

void SettingsSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!m_props.enabled)
        painter.setOpacity(Theme::settingsDisabledOpacity);
    const double span = m_props.maximum - m_props.minimum;
    const double fraction = span > 0 ? std::clamp((m_props.value - m_props.minimum) / span, 0.0, 1.0) : 0.0;
    const double centreY = height() / 2.0;
    const QRectF track(trackLeft(), centreY - SliderStyle::trackHeight / 2, trackWidth(), SliderStyle::trackHeight);
    const double radius = SliderStyle::trackHeight / 2;
    Painting::fillRounded(painter, track, radius, QColor(SliderStyle::track));
    // Filled from the start of the line: the right end when right to left.
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    const double filled = fraction * track.width();
    const double knobX = rightToLeft ? track.right() - filled : track.left() + filled;
    Painting::fillRounded(painter, QRectF(rightToLeft ? knobX : track.left(), track.top(), filled, track.height()), radius,
                          QColor(SliderStyle::filledTrack));
    const double half = SliderStyle::knobDiameter / 2;
    const QRectF knob(knobX - half, centreY - half, SliderStyle::knobDiameter, SliderStyle::knobDiameter);
    Painting::paintShadow(painter, knob, half, SliderStyle::knobShadow, 2, 1);
    Painting::fillRounded(painter, knob, half, QColor(SliderStyle::knob));
}

void SettingsSlider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    report(valueAt(event->position().x()));
}

void SettingsSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        report(valueAt(event->position().x()));
}

void SettingsSlider::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

void SettingsSlider::keyPressEvent(QKeyEvent *event)
{
    const double step = m_props.step > 0 ? m_props.step : 1;
    // The arrow that points at the larger end raises the value: Left when right to left.
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    switch (event->key()) {
    case Qt::Key_Left:
        report(m_props.value + (rightToLeft ? step : -step));
        break;
    case Qt::Key_Right:
        report(m_props.value + (rightToLeft ? -step : step));
        break;
    case Qt::Key_Down:
        report(m_props.value - step);
        break;
    case Qt::Key_Up:
        report(m_props.value + step);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace tallowmark

#include "moc_SettingsSlider.cpp"
