#include "dashboard/DashboardPill.h"

#include "views/Painting.h"
#include "views/TextBlock.h"

#include <QPainter>

#include <cmath>

namespace tallowmark {

namespace DashboardPill {

const DashboardTheme::PillLook &look(DashboardPillStyle style)
{
    return style == DashboardPillStyle::action ? DashboardTheme::Pill::action : DashboardTheme::Pill::secondary;
}

QFont font()
{
    return Theme::font(DashboardTheme::Pill::fontSize, QFont::DemiBold);
}

QSizeF size(const QString &title)
{
    using namespace DashboardTheme::Pill;
    const QFont pillFont = font();
    return {std::ceil(TextBlock::naturalWidth(title, pillFont)) + 2 * paddingX,
            std::ceil(TextBlock::lineHeight(pillFont)) + 2 * paddingY};
}

void paint(QPainter &painter, const QRectF &rect, const QString &title, DashboardPillStyle style, bool pressed)
{
    const DashboardTheme::PillLook &colours = look(style);
    const double radius = Painting::capsuleRadius(rect);
    Painting::fillRounded(painter, rect, radius, QColor(pressed ? colours.pressedFill : colours.fill));
    Painting::strokeRounded(painter, rect, radius, QColor(colours.stroke));
    painter.save();
    painter.setFont(font());
    painter.setPen(QColor(pressed ? colours.pressedLabel : colours.label));
    painter.drawText(rect, Qt::AlignCenter, title);
    painter.restore();
}

} // namespace DashboardPill

DashboardPillButton::DashboardPillButton(const QString &title, DashboardPillStyle style, QWidget *parent)
    : QAbstractButton(parent)
    , m_style(style)
{
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

QSize DashboardPillButton::sizeHint() const
{
    return DashboardPill::size(text()).toSize();
}

void DashboardPillButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    DashboardPill::paint(painter, QRectF(rect()), text(), m_style, isDown());
}

} // namespace tallowmark
