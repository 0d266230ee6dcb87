#include "dashboard/DashboardPill.h"

#include "dashboard/DashboardSurfaces.h"

#include "views/Painting.h"
#include "views/TextBlock.h"

#include <QHash>
#include <QPainter>
#include <QStaticText>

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

namespace {

// A pill's title laid out once: the list draws the same few titles on every card.
const QStaticText &shapedTitle(const QString &title)
{
    static QHash<QString, QStaticText> titles;
    auto found = titles.find(title);
    if (found == titles.end()) {
        QStaticText text(title);
        text.setTextFormat(Qt::PlainText);
        text.prepare(QTransform(), font());
        found = titles.insert(title, text);
    }
    return *found;
}

} // namespace

QSizeF size(const QString &title)
{
    using namespace DashboardTheme::Pill;
    const QSizeF text = shapedTitle(title).size();
    return {std::ceil(text.width()) + 2 * paddingX, std::ceil(TextBlock::lineHeight(font())) + 2 * paddingY};
}

void paint(QPainter &painter, const QRectF &rect, const QString &title, DashboardPillStyle style, bool pressed)
{
    const DashboardTheme::PillLook &colours = look(style);
    DashboardSurfaces::paintRounded(painter, rect, Painting::capsuleRadius(rect),
                                    pressed ? colours.pressedFill : colours.fill, colours.stroke);
    painter.save();
    painter.setFont(font());
    painter.setPen(QColor(pressed ? colours.pressedLabel : colours.label));
    const QStaticText &text = shapedTitle(title);
    painter.drawStaticText(QPointF(rect.center().x() - text.size().width() / 2,
                                   rect.center().y() - text.size().height() / 2),
                           text);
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

#include "moc_DashboardPill.cpp"
