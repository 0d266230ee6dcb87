#include "settings/HotCornerPicker.h"

#include "views/Painting.h"
#include "views/SettingsTheme.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace tallowmark {

namespace Style = Theme::CornerPicker;

HotCornerPicker::HotCornerPicker(Props props, Callbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_props(props)
    , m_callbacks(std::move(callbacks))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setEnabled(m_props.isEnabled);
}

void HotCornerPicker::apply(Props props)
{
    if (props == m_props)
        return;
    m_props = props;
    setEnabled(m_props.isEnabled);
    update();
}

QString HotCornerPicker::label(HotCorner corner)
{
    switch (corner) {
    case HotCorner::topLeft: return QStringLiteral("Top Left");
    case HotCorner::topRight: return QStringLiteral("Top Right");
    case HotCorner::bottomLeft: return QStringLiteral("Bottom Left");
    case HotCorner::bottomRight: return QStringLiteral("Bottom Right");
    }
    return {};
}

QRectF HotCornerPicker::buttonRect(HotCorner corner)
{
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t column = 0; column < rows[row].size(); ++column) {
            if (rows[row][column] == corner)
                return {column * (Style::buttonWidth + Style::spacing), row * (Style::buttonHeight + Style::spacing),
                        Style::buttonWidth, Style::buttonHeight};
        }
    }
    return {};
}

std::optional<HotCorner> HotCornerPicker::cornerAt(const QPointF &point) const
{
    for (const auto &row : rows) {
        for (const HotCorner corner : row) {
            if (buttonRect(corner).contains(point))
                return corner;
        }
    }
    return std::nullopt;
}

QSize HotCornerPicker::sizeHint() const
{
    return {int(std::ceil(2 * Style::buttonWidth + Style::spacing)), int(std::ceil(2 * Style::buttonHeight + Style::spacing))};
}

void HotCornerPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!m_props.isEnabled)
        painter.setOpacity(Theme::settingsDisabledOpacity);
    painter.setFont(Theme::font(Style::fontSize, QFont::DemiBold));
    for (const auto &row : rows) {
        for (const HotCorner corner : row) {
            const bool selected = corner == m_props.selection;
            const QRectF button = buttonRect(corner);
            Painting::fillRounded(painter, button, Style::cornerRadius, QColor(selected ? Style::selectedFill : Style::fill));
            painter.setPen(QColor(selected ? Style::selectedText : Style::text));
            painter.drawText(button, Qt::AlignCenter, label(corner));
        }
    }
}

void HotCornerPicker::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (const auto corner = cornerAt(event->position()); corner && m_callbacks.onSelect)
        m_callbacks.onSelect(*corner);
}

} // namespace tallowmark
