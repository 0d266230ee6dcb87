#include "views/ContextIconView.h"

#include "views/ContextTitle.h"
#include "views/Painting.h"
#include "views/Symbols.h"
#include "views/Theme.h"

#include <QGraphicsDropShadowEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tallowmark {

namespace {

struct Shadow {
    Tint color;
    double radius;
    double offsetY;
};

Shadow shadowFor(double size)
{
    using namespace Theme::ContextIcon;
    if (size > largeShadowAbove)
        return {largeShadow, largeShadowRadius, largeShadowOffsetY};
    return {smallShadow, smallShadowRadius, smallShadowOffsetY};
}

Tint letterColor(ContextIconKind kind)
{
    return kind == ContextIconKind::website ? Theme::ContextIcon::websiteLetter : Theme::ContextIcon::letter;
}

void paintSurface(QPainter &painter, const QRectF &square, double radius, ContextIconKind kind)
{
    using namespace Theme::ContextIcon;
    switch (kind) {
    case ContextIconKind::app: Painting::fillRounded(painter, square, radius, QColor(appFill)); break;
    case ContextIconKind::project:
    case ContextIconKind::website:
        Painting::fillRounded(painter, square, radius, QColor(Theme::ultraThinInView));
        Painting::fillRounded(painter, square, radius,
                              QColor(kind == ContextIconKind::project ? projectFill : websiteFill));
        break;
    case ContextIconKind::global: {
        QLinearGradient gradient(square.topLeft(), square.bottomRight());
        gradient.setColorAt(0, globalStart);
        gradient.setColorAt(1, globalEnd);
        Painting::fillRounded(painter, square, radius, gradient);
        break;
    }
    }
}

} // namespace

ContextIconView::ContextIconView(Props props, QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    apply(std::move(props));
}

void ContextIconView::apply(Props props)
{
    const bool resized = props.size != m_props.size || !m_shadow;
    if (props == m_props && m_shadow)
        return;
    m_props = std::move(props);
    if (resized) {
        const int side = int(std::ceil(m_props.size));
        setFixedSize(side, side);
    }
    updateShadow();
    update();
}

void ContextIconView::updateShadow()
{
    if (!m_shadow) {
        m_shadow = new QGraphicsDropShadowEffect(this);
        setGraphicsEffect(m_shadow);
    }
    const Shadow shadow = shadowFor(m_props.size);
    m_shadow->setEnabled(isDecorated(m_props));
    m_shadow->setColor(shadow.color);
    // The effect's radius is the blur's reach; the designs give the Gaussian's.
    m_shadow->setBlurRadius(shadow.radius * 2);
    m_shadow->setOffset(0, shadow.offsetY);
}

bool ContextIconView::isDecorated(const Props &props)
{
    return props.contextType == ContextIconKind::website || !props.image || props.image->isNull();
}

double ContextIconView::cornerRadius(double size)
{
    return std::max(size * Theme::ContextIcon::radiusFactor, Theme::ContextIcon::radiusMinimum);
}

QString ContextIconView::fallbackLetter(const Props &props)
{
    if (props.contextType == ContextIconKind::global)
        return {};
    return ContextTitle::initial(props.fallbackTitle, QStringLiteral("A"));
}

void ContextIconView::paint(QPainter &painter, const QRectF &square, const Props &props, bool withShadow)
{
    using namespace Theme::ContextIcon;
    if (!isDecorated(props)) {
        Painting::drawImageFit(painter, square, *props.image);
        return;
    }
    const double size = square.width();
    const double radius = cornerRadius(size);
    if (withShadow) {
        const Shadow shadow = shadowFor(size);
        Painting::paintShadow(painter, square, radius, shadow.color, shadow.radius, shadow.offsetY);
    }

    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(square, radius, radius);
    painter.setClipPath(clip, Qt::IntersectClip);
    paintSurface(painter, square, radius, props.contextType);
    if (props.image && !props.image->isNull()) {
        const double inset = size * imagePaddingFactor;
        Painting::drawImageFit(painter, square.adjusted(inset, inset, -inset, -inset), *props.image);
    } else if (props.contextType == ContextIconKind::global) {
        const double side = Theme::symbolSide(size * sparklesFactor);
        Symbols::paint(painter, QRectF(square.center().x() - side / 2, square.center().y() - side / 2, side, side),
                       SymbolName::sparkles, sparkles);
    } else {
        painter.setFont(Theme::font(size * letterFactor, QFont::DemiBold));
        painter.setPen(QColor(letterColor(props.contextType)));
        painter.drawText(square, Qt::AlignCenter, fallbackLetter(props));
    }
    painter.restore();

    QLinearGradient stroke(square.topLeft(), square.bottomRight());
    stroke.setColorAt(0, strokeStart);
    stroke.setColorAt(1, strokeEnd);
    Painting::strokeRounded(painter, square, radius, stroke);
}

QSize ContextIconView::sizeHint() const
{
    const int side = int(std::ceil(m_props.size));
    return {side, side};
}

void ContextIconView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter, QRectF(0, 0, m_props.size, m_props.size), m_props, false);
}

} // namespace tallowmark

#include "moc_ContextIconView.cpp"
