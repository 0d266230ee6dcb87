#include "onboarding/OnboardingSymbolBadge.h"

#include "views/Symbols.h"
#include "views/Theme.h"

#include <QPainter>

#include <cmath>

namespace tallowmark {

OnboardingSymbolBadge::OnboardingSymbolBadge(Props props, QWidget *parent)
    : QWidget(parent)
    , m_props(std::move(props))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(sizeHint());
}

void OnboardingSymbolBadge::apply(Props props)
{
    if (props == m_props)
        return;
    m_props = std::move(props);
    setFixedSize(sizeHint());
    update();
}

QSize OnboardingSymbolBadge::sizeHint() const
{
    const int side = int(std::ceil(m_props.side));
    return {side, side};
}

void OnboardingSymbolBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(0, 0, m_props.side, m_props.side);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(m_props.fill));
    painter.drawEllipse(circle);
    const double symbol = Theme::symbolSide(m_props.symbolFontSize);
    const QRectF square(circle.center().x() - symbol / 2, circle.center().y() - symbol / 2, symbol, symbol);
    Symbols::paint(painter, square, m_props.symbolName, m_props.symbolColor);
}

} // namespace tallowmark

#include "moc_OnboardingSymbolBadge.cpp"
