#include "views/SymbolView.h"

#include "views/Symbols.h"
#include "views/Theme.h"

#include <QPainter>

#include <cmath>

namespace tallowmark {

SymbolView::SymbolView(Props props, QWidget *parent)
    : QWidget(parent)
    , m_props(std::move(props))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolView::apply(Props props)
{
    if (props == m_props)
        return;
    const bool resized = props.fontSize != m_props.fontSize || props.frameWidth != m_props.frameWidth;
    m_props = std::move(props);
    if (resized)
        updateGeometry();
    update();
}

QSize SymbolView::sizeHint() const
{
    const double side = Theme::symbolSide(m_props.fontSize);
    return {int(std::ceil(std::max(side, m_props.frameWidth))), int(std::ceil(side))};
}

void SymbolView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = Theme::symbolSide(m_props.fontSize);
    const QRectF square(rect().center().x() + 0.5 - side / 2, rect().center().y() + 0.5 - side / 2, side, side);
    Symbols::paint(painter, square, m_props.name, m_props.color);
}

} // namespace tallowmark

#include "moc_SymbolView.cpp"
