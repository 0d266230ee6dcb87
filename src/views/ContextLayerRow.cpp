#include "views/ContextLayerRow.h"

#include "views/ContextIconView.h"
#include "views/ContextTitle.h"
#include "views/Mirror.h"
#include "views/Painting.h"
#include "views/Symbols.h"
#include "views/TextBlock.h"
#include "views/Theme.h"

#include <QPainter>

#include <cmath>

namespace tallowmark {

namespace {

namespace Look = Theme::LayerRow;
constexpr double iconSide = Look::iconSize;

QFont titleFont()
{
    return Theme::font(Look::titleFontSize, QFont::DemiBold);
}

QFont subtitleFont()
{
    return Theme::font(Look::subtitleFontSize, QFont::Medium);
}

double checkSide()
{
    return Theme::symbolSide(Look::checkFontSize);
}

// The text column's width inside a row of the given width (the check's room is kept free).
double textWidth(double rowWidth)
{
    return rowWidth - 2 * Look::paddingX - iconSide - Look::spacing - Look::spacing - checkSide();
}

struct RowText {
    TextBlock title;
    TextBlock subtitle;
    double height;
};

RowText rowText(const ContextLayerOption &option, double rowWidth)
{
    const double width = std::max(1.0, textWidth(rowWidth));
    RowText text{TextBlock::singleLine(option.displayTitle, titleFont(), width),
                 TextBlock::layout(ContextTitle::shownSubtitle(option.displaySubtitle), subtitleFont(), width, 0), 0};
    text.height = text.title.height + (text.subtitle.lines.isEmpty() ? 0 : Look::lineSpacing + text.subtitle.height);
    return text;
}

} // namespace

ContextLayerRow::ContextLayerRow(ContextLayerOption option, Callbacks callbacks, QWidget *parent)
    : QAbstractButton(parent)
    , m_option(std::move(option))
    , m_callbacks(std::move(callbacks))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setText(m_option.displayTitle);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onTap)
            m_callbacks.onTap();
    });
}

QSize ContextLayerRow::sizeHint() const
{
    const int width = int(Theme::LayerPopover::width - 2 * Look::outerPaddingX);
    return {width, heightForWidth(width)};
}

int ContextLayerRow::heightForWidth(int width) const
{
    const RowText text = rowText(m_option, width);
    return int(std::ceil(2 * Look::paddingY + std::max(iconSide, text.height)));
}

void ContextLayerRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    if (m_hovering)
        Painting::fillRounded(painter, bounds, Look::cornerRadius, QColor(Look::hoverFill));

    ContextIconView::Props icon;
    icon.image = m_option.displayIcon;
    icon.fallbackTitle = m_option.displayTitle;
    icon.contextType = contextIconKind(m_option.contextType);
    icon.size = iconSide;
    // Right to left the row is mirrored: icon at the right, text from its left, the check at the left.
    const Mirror mirror(layoutDirection() == Qt::RightToLeft, bounds.width());
    const QRectF iconRect(Look::paddingX, bounds.center().y() - iconSide / 2, iconSide, iconSide);
    ContextIconView::paint(painter, mirror.place(iconRect), icon, true);

    const RowText text = rowText(m_option, bounds.width());
    const double left = iconRect.right() + Look::spacing;
    const double top = bounds.center().y() - text.height / 2;
    mirror.paintText(painter, text.title, QPointF(left, top), Theme::primaryText);
    mirror.paintText(painter, text.subtitle, QPointF(left, top + text.title.height + Look::lineSpacing), Theme::secondaryText);

    if (m_option.isSelected) {
        const double side = checkSide();
        Symbols::paint(painter,
                       mirror.place(QRectF(bounds.right() - Look::paddingX - side, bounds.center().y() - side / 2, side, side)),
                       SymbolName::checkmark, Theme::systemBlue);
    }
}

void ContextLayerRow::enterEvent(QEnterEvent *event)
{
    m_hovering = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ContextLayerRow::leaveEvent(QEvent *event)
{
    m_hovering = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace tallowmark

#include "moc_ContextLayerRow.cpp"
