#include "views/SymbolButton.h"

#include "views/Symbols.h"
#include "views/Theme.h"

#include <QPainter>

#include <cmath>

namespace tallowmark {

SymbolButton::SymbolButton(Props props, Callbacks callbacks, QWidget *parent)
    : QAbstractButton(parent)
    , m_callbacks(std::move(callbacks))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.action)
            m_callbacks.action();
    });
    apply(std::move(props));
}

void SymbolButton::apply(Props props)
{
    if (props == m_props && !size().isEmpty())
        return;
    m_props = std::move(props);
    setAccessibleName(Symbols::spokenName(m_props.symbolName));
    setFixedSize(sizeHint());
    update();
}

QSize SymbolButton::sizeHint() const
{
    const int side = int(std::ceil(m_props.side > 0 ? m_props.side : Theme::symbolSide(m_props.symbolSize)));
    return {side, side};
}

void SymbolButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown())
        painter.setOpacity(Theme::pressedButtonOpacity);
    const QRectF bounds = rect();
    if (m_props.circleFill) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(*m_props.circleFill));
        painter.drawEllipse(bounds);
    }
    if (m_props.circleStroke) {
        painter.setPen(QPen(QColor(*m_props.circleStroke), Theme::lineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(bounds.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    const double side = Theme::symbolSide(m_props.symbolSize);
    Symbols::paint(painter, QRectF(bounds.center().x() - side / 2, bounds.center().y() - side / 2, side, side),
                   m_props.symbolName, m_props.color);
}

} // namespace tallowmark

#include "moc_SymbolButton.cpp"
