#include "settings/HotCornerPicker.h"

#include "settings/SettingsText.h"
#include "views/AccessibleControls.h"
#include "views/KeyboardNavigation.h"
#include "views/Painting.h"
#include "views/SettingsTheme.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tallowmark {

namespace PickerStyle = Theme::CornerPicker;

namespace {

// The least room between a corner's name and its button's sides.
constexpr double labelInset = 3;

// The corners in reading order (top row, then bottom row), as a screen reader lists them.
HotCorner cornerInReadingOrder(int index)
{
    return HotCornerPicker::rows[std::size_t(index / 2)][std::size_t(index % 2)];
}

int readingIndex(HotCorner corner)
{
    for (int index = 0; index < 4; ++index) {
        if (cornerInReadingOrder(index) == corner)
            return index;
    }
    return 0;
}

} // namespace

HotCornerPicker::HotCornerPicker(Props props, Callbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_props(props)
    , m_callbacks(std::move(callbacks))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // One stop for the keyboard; the arrows then choose the corner, as in a group of radio buttons.
    setFocusPolicy(Qt::TabFocus);
    KeyboardNavigation::setRingRadius(this, PickerStyle::cornerRadius);
    setEnabled(m_props.isEnabled);
    // Read as a group of four radio buttons named "Corner", the corner chosen checked.
    AccessibleControls::markPaintedChoices(
        this, {AccessibleControls::PaintedChoices::Kind::radioButtons, [] { return SettingsText::tr("Corner"); }, 4,
               [](int index) { return label(cornerInReadingOrder(index)); }, [](int index) { return buttonRect(cornerInReadingOrder(index)); },
               [this] { return readingIndex(m_props.selection); },
               [this](int index) {
                   if (m_props.isEnabled && m_callbacks.onSelect)
                       m_callbacks.onSelect(cornerInReadingOrder(index));
               }});
}

void HotCornerPicker::apply(Props props)
{
    if (props == m_props)
        return;
    const HotCorner previous = m_props.selection;
    m_props = props;
    setEnabled(m_props.isEnabled);
    if (previous != m_props.selection)
        AccessibleControls::notifyChoiceChanged(this, readingIndex(previous), readingIndex(m_props.selection));
    update();
}

QString HotCornerPicker::label(HotCorner corner)
{
    switch (corner) {
    case HotCorner::topLeft: return SettingsText::tr("Top Left");
    case HotCorner::topRight: return SettingsText::tr("Top Right");
    case HotCorner::bottomLeft: return SettingsText::tr("Bottom Left");
    case HotCorner::bottomRight: return SettingsText::tr("Bottom Right");
    }
    return {};
}

double HotCornerPicker::buttonWidth()
{
    const QFontMetricsF metrics(Theme::font(PickerStyle::fontSize, QFont::DemiBold));
    double widest = 0;
    for (const auto &row : rows) {
        for (const HotCorner corner : row)
            widest = std::max(widest, metrics.horizontalAdvance(label(corner)));
    }
    return std::max(PickerStyle::buttonWidth, std::ceil(widest + 2 * labelInset));
}

QRectF HotCornerPicker::buttonRect(HotCorner corner)
{
    const double width = buttonWidth();
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t column = 0; column < rows[row].size(); ++column) {
            if (rows[row][column] == corner)
                return {double(column) * (width + PickerStyle::spacing), double(row) * (PickerStyle::buttonHeight + PickerStyle::spacing),
                        width, PickerStyle::buttonHeight};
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
    return {int(std::ceil(2 * buttonWidth() + PickerStyle::spacing)), int(std::ceil(2 * PickerStyle::buttonHeight + PickerStyle::spacing))};
}

void HotCornerPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!m_props.isEnabled)
        painter.setOpacity(Theme::settingsDisabledOpacity);
    painter.setFont(Theme::font(PickerStyle::fontSize, QFont::DemiBold));
    for (const auto &row : rows) {
        for (const HotCorner corner : row) {
            const bool selected = corner == m_props.selection;
            const QRectF button = buttonRect(corner);
            Painting::fillRounded(painter, button, PickerStyle::cornerRadius, QColor(selected ? PickerStyle::selectedFill : PickerStyle::fill));
            painter.setPen(QColor(selected ? PickerStyle::selectedText : PickerStyle::text));
            painter.drawText(button, Qt::AlignCenter, label(corner));
        }
    }
}

void HotCornerPicker::keyPressEvent(QKeyEvent *event)
{
    // The corner across from the selected one in the arrow's direction.
    const auto [row, column] = [this] {
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                if (rows[r][c] == m_props.selection)
                    return std::pair{r, c};
            }
        }
        return std::pair<std::size_t, std::size_t>{1, 1};
    }();
    std::optional<HotCorner> next;
    switch (event->key()) {
    case Qt::Key_Left: next = rows[row][0]; break;
    case Qt::Key_Right: next = rows[row][1]; break;
    case Qt::Key_Up: next = rows[0][column]; break;
    case Qt::Key_Down: next = rows[1][column]; break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
    if (*next != m_props.selection && m_callbacks.onSelect)
        m_callbacks.onSelect(*next);
}

void HotCornerPicker::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // After the focus event Qt sends for the picker itself: the reader then hears the corner chosen.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (hasFocus())
                AccessibleControls::notifyChoiceChanged(this, readingIndex(m_props.selection), readingIndex(m_props.selection));
        },
        Qt::QueuedConnection);
}

void HotCornerPicker::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (const auto corner = cornerAt(event->position()); corner && m_callbacks.onSelect)
        m_callbacks.onSelect(*corner);
}

} // namespace tallowmark

#include "moc_HotCornerPicker.cpp"
