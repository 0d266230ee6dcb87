#include "dashboard/DashboardButton.h"

#include "dashboard/DashboardTheme.h"
#include "views/Painting.h"
#include "views/TextBlock.h"

#include <QPainter>

#include <cmath>

namespace tallowmark {

namespace {

QFont buttonFont()
{
    return Theme::font(DashboardTheme::Button::fontSize, QFont::DemiBold);
}

} // namespace

DashboardButton::DashboardButton(const QString &title, Role role, QWidget *parent)
    : QAbstractButton(parent)
    , m_role(role)
{
    setText(title);
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize DashboardButton::sizeHint() const
{
    using namespace DashboardTheme::Button;
    return {int(std::ceil(TextBlock::naturalWidth(text(), buttonFont()) + 2 * paddingX)),
            int(std::ceil(TextBlock::lineHeight(buttonFont()) + 2 * paddingY))};
}

void DashboardButton::paintEvent(QPaintEvent *)
{
    using namespace DashboardTheme::Button;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    const bool prominent = m_role == Role::prominent;
    const Tint fillTint = prominent ? (isDown() ? prominentPressedFill : prominentFill) : (isDown() ? pressedFill : fill);
    Painting::fillRounded(painter, bounds, cornerRadius, QColor(fillTint));
    // The keyboard's place shows as a blue outline.
    if (hasFocus())
        Painting::strokeRounded(painter, bounds, cornerRadius, QColor(Theme::systemBlue));
    else if (!prominent)
        Painting::strokeRounded(painter, bounds, cornerRadius, QColor(stroke));
    const Tint textTint = prominent ? prominentText : m_role == Role::destructive ? destructiveText : DashboardTheme::Button::text;
    const TextBlock label = TextBlock::singleLine(text(), buttonFont(), bounds.width() - 2 * paddingX);
    label.paint(painter, QPointF((bounds.width() - label.width) / 2, (bounds.height() - label.height) / 2), textTint);
}

} // namespace tallowmark

#include "moc_DashboardButton.cpp"
