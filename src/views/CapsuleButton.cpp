#include "views/CapsuleButton.h"

#include "views/AccessibleControls.h"
#include "views/KeyboardNavigation.h"
#include "views/Painting.h"
#include "views/TextBlock.h"
#include "views/Theme.h"

#include <QPainter>

#include <cmath>

namespace tallowmark {

CapsuleButton::CapsuleButton(Props props, Callbacks callbacks, QWidget *parent)
    : QAbstractButton(parent)
    , m_callbacks(std::move(callbacks))
{
    AccessibleControls::install();
    setAttribute(Qt::WA_TranslucentBackground);
    KeyboardNavigation::setRingRadius(this, KeyboardNavigation::capsuleRadius);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onClick)
            m_callbacks.onClick();
    });
    m_props = std::move(props);
    refresh();
}

void CapsuleButton::apply(Props props)
{
    if (props == m_props)
        return;
    m_props = std::move(props);
    refresh();
}

void CapsuleButton::refresh()
{
    setText(m_props.text);
    setToolTip(m_props.helpText);
    setAttribute(Qt::WA_TransparentForMouseEvents, !m_props.interactive);
    // A button is reached by Tab, never taken by a click; a label is no stop at all.
    setFocusPolicy(m_props.interactive ? Qt::TabFocus : Qt::NoFocus);
    setEnabled(m_props.enabled);
    updateGeometry();
    update();
}

QSize CapsuleButton::sizeHint() const
{
    const Style &style = m_props.style;
    const QFont font = Theme::font(style.fontSize, style.weight);
    double width = TextBlock::naturalWidth(m_props.text, font);
    double height = TextBlock::lineHeight(font);
    if (m_props.trailingIcon) {
        width += m_props.iconSpacing + m_props.trailingIcon->size;
        height = std::max(height, m_props.trailingIcon->size);
    }
    return {int(std::ceil(width + 2 * style.paddingX)), int(std::ceil(height + 2 * style.paddingY))};
}

QSize CapsuleButton::minimumSizeHint() const
{
    return sizeHint();
}

void CapsuleButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_props.interactive && isDown())
        painter.setOpacity(Theme::pressedButtonOpacity);
    const Style &style = m_props.style;
    const QRectF bounds = rect();
    const double radius = Painting::capsuleRadius(bounds);
    // Styles differ from button to button: each copy is kept per colour.
    const QColor fill(style.fill);
    Painting::paintCached(painter, bounds, QStringLiteral("capsule fill ") + QString::number(fill.rgba64(), 16),
                          [&](QPainter &layer) { Painting::fillRounded(layer, bounds, radius, fill); });
    if (style.stroke) {
        const QColor stroke(*style.stroke);
        Painting::paintCached(painter, bounds, QStringLiteral("capsule stroke ") + QString::number(stroke.rgba64(), 16),
                              [&](QPainter &layer) { Painting::strokeRounded(layer, bounds, radius, stroke); });
    }

    const QFont font = Theme::font(style.fontSize, style.weight);
    const double iconWidth = m_props.trailingIcon ? m_props.iconSpacing + m_props.trailingIcon->size : 0;
    const TextBlock &text = m_text.line(m_props.text, font, bounds.width() - 2 * style.paddingX - iconWidth);
    const double textTop = (bounds.height() - text.height) / 2;
    // Right to left: the text from the right edge, the trailing icon on its left.
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    if (mirrored)
        text.paintRightAligned(painter, QPointF(bounds.width() - style.paddingX, textTop), style.text);
    else
        text.paint(painter, QPointF(style.paddingX, textTop), style.text);
    if (m_props.trailingIcon) {
        const double size = m_props.trailingIcon->size;
        const double offset = style.paddingX + text.width + m_props.iconSpacing;
        const QRectF square(mirrored ? bounds.width() - offset - size : offset, (bounds.height() - size) / 2, size,
                            size);
        ContextIconView::paint(painter, square, *m_props.trailingIcon, true);
    }
}

} // namespace tallowmark

#include "moc_CapsuleButton.cpp"
