#include "views/ContextLayerPill.h"

#include "views/ContextIconView.h"
#include "views/ContextLayerPopover.h"
#include "views/KeyboardNavigation.h"
#include "views/Painting.h"
#include "views/Symbols.h"
#include "views/TextBlock.h"
#include "views/Theme.h"
#include "views/ViewEnvironment.h"

#include <QCoreApplication>
#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace tallowmark {

namespace {

const Theme::LayerPillMetrics &metrics(bool compact)
{
    return compact ? Theme::LayerPill::compact : Theme::LayerPill::regular;
}

QFont pillFont(bool compact)
{
    return Theme::font(metrics(compact).textSize, QFont::DemiBold);
}

double chevronSide(bool compact)
{
    return Theme::symbolSide(metrics(compact).chevronSize);
}

} // namespace

ContextLayerPill::ContextLayerPill(Props props, Callbacks callbacks, QWidget *parent)
    : QAbstractButton(parent)
    , m_props(std::move(props))
    , m_callbacks(std::move(callbacks))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents, !m_props.isClickable);
    setFocusPolicy(m_props.isClickable ? Qt::TabFocus : Qt::NoFocus);
    setAccessibleName(m_props.pillText);
    connect(this, &QAbstractButton::clicked, this, &ContextLayerPill::openPopover);
}

ContextLayerPill::~ContextLayerPill()
{
    closePopover();
}

void ContextLayerPill::apply(Props props)
{
    if (props == m_props)
        return;
    m_props = std::move(props);
    setAttribute(Qt::WA_TransparentForMouseEvents, !m_props.isClickable);
    setFocusPolicy(m_props.isClickable ? Qt::TabFocus : Qt::NoFocus);
    setAccessibleName(m_props.pillText);
    // A pill rebuilt as not clickable shows no popover.
    if (!m_props.isClickable)
        closePopover();
    updateGeometry();
    update();
}

QSize ContextLayerPill::sizeHint() const
{
    const Theme::LayerPillMetrics &m = metrics(m_props.compact);
    const QFont font = pillFont(m_props.compact);
    if (m_measured && m_measured->text == m_props.pillText && m_measured->font == font
        && m_measured->compact == m_props.compact && m_measured->clickable == m_props.isClickable)
        return m_measured->size;
    double width = TextBlock::naturalWidth(m_props.pillText, font);
    double height = TextBlock::lineHeight(font);
    if (m_props.isClickable) {
        width += Theme::LayerPill::spacing + chevronSide(m_props.compact);
        height = std::max(height, chevronSide(m_props.compact));
    }
    const QSize size(int(std::ceil(width + 2 * m.paddingX)), int(std::ceil(height + 2 * m.paddingY)));
    m_measured = Measured{m_props.pillText, font, m_props.compact, m_props.isClickable, size};
    return size;
}

void ContextLayerPill::paintEvent(QPaintEvent *)
{
    const Theme::LayerPillMetrics &m = metrics(m_props.compact);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(QPointF(0, 0), QSizeF(sizeHint()));
    const double radius = Painting::capsuleRadius(bounds);
    const QColor fill(white(m.fillOpacity));
    const QColor stroke(white(m_props.isClickable ? m.strokeClickable : m.strokeStatic));
    Painting::paintCached(painter, bounds, QStringLiteral("pill fill ") + QString::number(fill.rgba64(), 16),
                          [&](QPainter &layer) { Painting::fillRounded(layer, bounds, radius, fill); });
    Painting::paintCached(painter, bounds, QStringLiteral("pill stroke ") + QString::number(stroke.rgba64(), 16),
                          [&](QPainter &layer) { Painting::strokeRounded(layer, bounds, radius, stroke); });
    const TextBlock &text = m_text.line(m_props.pillText, pillFont(m_props.compact), bounds.width());
    // Right to left: the text from the right edge, the chevron after it on its left.
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    const double textTop = (bounds.height() - text.height) / 2;
    if (mirrored)
        text.paintRightAligned(painter, QPointF(bounds.width() - m.paddingX, textTop), Theme::LayerPill::text);
    else
        text.paint(painter, QPointF(m.paddingX, textTop), Theme::LayerPill::text);
    if (m_props.isClickable) {
        const double side = chevronSide(m_props.compact);
        const double offset = m.paddingX + text.width + Theme::LayerPill::spacing;
        Symbols::paint(painter,
                       QRectF(mirrored ? bounds.width() - offset - side : offset, (bounds.height() - side) / 2, side,
                              side),
                       SymbolName::chevronDown, Theme::LayerPill::chevron);
    }
}

void ContextLayerPill::openPopover()
{
    if (!m_props.isClickable || m_popover)
        return;
    m_popover = new ContextLayerPopover(m_props.contextLayerOptions, {[this](const ContextLayerOption &option) {
                                            closePopover();
                                            if (m_callbacks.onSwitchToLayer)
                                                m_callbacks.onSwitchToLayer(option);
                                        }},
                                        this);
    m_popover->showBelow(QRect(mapToGlobal(QPoint(0, 0)), size()));
}

void ContextLayerPill::closePopover()
{
    if (m_popover)
        m_popover->close();
    m_popover = nullptr;
}

ContextLayerAlternateIconButton::ContextLayerAlternateIconButton(ContextLayerOption layer, Callbacks callbacks,
                                                                 QWidget *parent)
    : QAbstractButton(parent)
    , m_layer(std::move(layer))
    , m_callbacks(std::move(callbacks))
    , m_animation(new QVariantAnimation(this))
{
    using namespace Theme::AlternateLayerButton;
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    KeyboardNavigation::setRingRadius(this, Theme::AlternateLayerButton::cornerRadius);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(QCoreApplication::translate("QuickCard", "Save to %1").arg(m_layer.displayTitle));
    setAccessibleName(toolTip());
    m_animation->setDuration(animationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_hoverProgress = value.toDouble();
        update();
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onSwitch)
            m_callbacks.onSwitch(m_layer);
    });
}

void ContextLayerAlternateIconButton::apply(ContextLayerOption layer)
{
    // Options compare equal by key, kind and selection; the title and icon are checked as well.
    if (layer == m_layer && layer.displayTitle == m_layer.displayTitle && layer.displayIcon == m_layer.displayIcon)
        return;
    m_layer = std::move(layer);
    setToolTip(QCoreApplication::translate("QuickCard", "Save to %1").arg(m_layer.displayTitle));
    setAccessibleName(toolTip());
    update();
}

QSize ContextLayerAlternateIconButton::sizeHint() const
{
    namespace Look = Theme::AlternateLayerButton;
    const int side = int(std::ceil(Look::iconSize + 2 * Look::padding));
    return {side, side};
}

void ContextLayerAlternateIconButton::paintEvent(QPaintEvent *)
{
    namespace Look = Theme::AlternateLayerButton;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(std::lerp(Look::opacityRest, Look::opacityHover, m_hoverProgress));
    const QRectF bounds(QPointF(0, 0), QSizeF(sizeHint()));
    const auto fill = [&](QPainter &layer) {
        Painting::fillRounded(layer, bounds, Look::cornerRadius,
                              QColor(white(std::lerp(Look::fillRest, Look::fillHover, m_hoverProgress))));
    };
    const auto stroke = [&](QPainter &layer) {
        Painting::strokeRounded(layer, bounds, Look::cornerRadius,
                                QColor(white(std::lerp(Look::strokeRest, Look::strokeHover, m_hoverProgress))));
    };
    // At rest or hovered, copies; the steps of the fade between them are drawn as they come.
    if (m_hoverProgress == 0 || m_hoverProgress == 1) {
        const QString state = m_hoverProgress == 0 ? QStringLiteral("rest") : QStringLiteral("hover");
        Painting::paintCached(painter, bounds, QStringLiteral("layer button fill ") + state, fill);
        Painting::paintCached(painter, bounds, QStringLiteral("layer button stroke ") + state, stroke);
    } else {
        fill(painter);
        stroke(painter);
    }
    ContextIconView::Props icon;
    icon.image = m_layer.displayIcon;
    icon.fallbackTitle = m_layer.displayTitle;
    icon.contextType = contextIconKind(m_layer.contextType);
    icon.size = Look::iconSize;
    ContextIconView::paint(painter, QRectF(Look::padding, Look::padding, Look::iconSize, Look::iconSize), icon, true);
}

void ContextLayerAlternateIconButton::enterEvent(QEnterEvent *event)
{
    setHovering(true);
    QAbstractButton::enterEvent(event);
}

void ContextLayerAlternateIconButton::leaveEvent(QEvent *event)
{
    setHovering(false);
    QAbstractButton::leaveEvent(event);
}

void ContextLayerAlternateIconButton::setHovering(bool hovering)
{
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    const double target = hovering ? 1.0 : 0.0;
    m_animation->stop();
    if (!ViewEnvironment::motionEnabled()) {
        m_hoverProgress = target;
        update();
        return;
    }
    m_animation->setStartValue(m_hoverProgress);
    m_animation->setEndValue(target);
    m_animation->start();
}

} // namespace tallowmark

#include "moc_ContextLayerPill.cpp"
