#include "dashboard/DashboardItemListView.h"

#include "dashboard/DashboardPaintedList.h"
#include "dashboard/DashboardTheme.h"
#include "views/ImageCache.h"
#include "views/MenuStyle.h"
#include "views/PlatformTexts.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QDateTime>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace tallowmark {

namespace {

using DashboardTheme::ItemList::bottomPadding;
using DashboardTheme::ItemList::cardSpacing;
using DashboardTheme::ItemList::headingSpacing;
using DashboardTheme::ItemList::sectionSpacing;

} // namespace

// Rows are as tall as what they draw plus the gap after them: a heading is followed by its cards,
// cards by the next card or the next section, and the last row by the list's bottom padding.
class DashboardItemListView::Delegate final : public QStyledItemDelegate {
public:
    explicit Delegate(DashboardItemListView &view)
        : QStyledItemDelegate(&view)
        , m_view(view)
        , m_cardHeight(DashboardItemCardPainter::cardHeight())
        , m_headingHeight(DashboardItemCardPainter::headingHeight())
    {
    }

    // The drawn part of a row, without the gap after it.
    QRectF contentRect(const QRect &rowRect, int row) const
    {
        const auto *found = m_view.m_model.row(row);
        const double height = found && found->isHeading() ? m_headingHeight : m_cardHeight;
        return QRectF(rowRect.left(), rowRect.top(), rowRect.width(), height);
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const DashboardItemListModel &model = m_view.m_model;
        const auto *row = model.row(index);
        if (!row)
            return {};
        const auto *next = model.row(index.row() + 1);
        double height = row->isHeading() ? m_headingHeight + headingSpacing : m_cardHeight;
        if (!row->isHeading())
            height += !next ? bottomPadding : next->isHeading() ? sectionSpacing : cardSpacing;
        return QSize(0, int(std::ceil(height)));
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto *row = m_view.m_model.row(index);
        if (!row)
            return;
        const QRectF body = contentRect(option.rect, index.row());
        if (row->isHeading()) {
            DashboardItemCardPainter::paintHeading(*painter, row->heading, body);
            return;
        }
        DashboardItemCardPainter::State state;
        state.hovered = m_view.m_hoveredRow == index.row();
        if (m_view.m_pressed && m_view.m_pressed->row == index.row()
            && m_view.m_pressed->hit.part == DashboardCardHit::Part::pill)
            state.pressedPill = m_view.m_pressed->hit.pillIndex;
        state.now = QDateTime::currentDateTimeUtc();
        DashboardItemCardPainter::paintCard(*painter, row->card, body, state, m_view.m_images);
    }

private:
    DashboardItemListView &m_view;
    double m_cardHeight;
    double m_headingHeight;
};

DashboardItemListView::DashboardItemListView(ImageCache &images, Callbacks callbacks, QWidget *parent)
    : QListView(parent)
    , m_images(images)
    , m_callbacks(std::move(callbacks))
    , m_delegate(new Delegate(*this))
{
    DashboardPaintedList::setUp(*this, m_model, *m_delegate,
                                int(std::ceil(DashboardItemCardPainter::cardHeight() + cardSpacing)) / 2);

    // A thumbnail or favicon that finished decoding repaints the rows in view.
    connect(&m_images, &ImageCache::imageLoaded, viewport(), [this] { viewport()->update(); });
}

DashboardItemListView::~DashboardItemListView() = default;

void DashboardItemListView::apply(const Props &props)
{
    m_model.setSections(props.sections, props.showsContext, props.selectedItemId);
    // Rows may have moved under a pointer that stands still.
    m_pressed.reset();
    const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
    setHoveredRow(viewport()->underMouse() ? hoveredRowAt(pointer) : -1);
}

int DashboardItemListView::hoveredRowAt(const QPoint &point) const
{
    const QModelIndex index = indexAt(point);
    const auto *row = m_model.row(index);
    return row && !row->isHeading() && cardBody(index.row()).contains(QPointF(point)) ? index.row() : -1;
}

QRectF DashboardItemListView::cardBody(int row) const
{
    return m_delegate->contentRect(visualRect(m_model.index(row)), row);
}

std::optional<DashboardItemListView::Press> DashboardItemListView::pressAt(const QPoint &point) const
{
    const QModelIndex index = indexAt(point);
    const auto *row = m_model.row(index);
    if (!row || row->isHeading())
        return std::nullopt;
    const QRectF body = cardBody(index.row());
    if (!body.contains(point))
        return std::nullopt;
    if (const auto hit = DashboardItemCardPainter::hitTest(row->card, body, QPointF(point)))
        return Press{index.row(), *hit};
    return std::nullopt;
}

void DashboardItemListView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QListView::mousePressEvent(event);
        return;
    }
    m_pressed = pressAt(event->position().toPoint());
    if (m_pressed)
        updateRow(m_pressed->row);
    event->accept();
}

void DashboardItemListView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QListView::mouseReleaseEvent(event);
        return;
    }
    const Press pressed = *m_pressed;
    m_pressed.reset();
    updateRow(pressed.row);
    const auto released = pressAt(event->position().toPoint());
    if (!released || released->row != pressed.row || released->hit != pressed.hit)
        return; // let go elsewhere: no click
    const auto *row = m_model.row(pressed.row);
    const DashboardItem item = *row->item;
    switch (pressed.hit.part) {
    case DashboardCardHit::Part::leading:
        m_callbacks.onAction(row->card.leadingAction, item);
        break;
    case DashboardCardHit::Part::text:
        m_callbacks.onAction(DashboardItemAction::select, item);
        break;
    case DashboardCardHit::Part::pill:
        m_callbacks.onAction(row->card.pills[std::size_t(pressed.hit.pillIndex)].action, item);
        break;
    case DashboardCardHit::Part::menuButton: {
        const QRectF button = DashboardItemCardPainter::geometry(row->card, cardBody(pressed.row)).menuButton;
        openMenu(pressed.row, viewport()->mapToGlobal(button.bottomLeft().toPoint()));
        break;
    }
    }
}

void DashboardItemListView::mouseMoveEvent(QMouseEvent *event)
{
    const int hovered = hoveredRowAt(event->position().toPoint());
    setHoveredRow(hovered);
    const auto hit = hovered >= 0 ? pressAt(event->position().toPoint()) : std::nullopt;
    viewport()->setCursor(hit && hit->hit.part != DashboardCardHit::Part::text ? Qt::PointingHandCursor
                                                                                : Qt::ArrowCursor);
}

void DashboardItemListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A card has no double-click action; the second press is a press like the first.
    mousePressEvent(event);
}

void DashboardItemListView::leaveEvent(QEvent *event)
{
    setHoveredRow(-1);
    QListView::leaveEvent(event);
}

void DashboardItemListView::contextMenuEvent(QContextMenuEvent *event)
{
    const int row = hoveredRowAt(event->pos());
    if (row >= 0)
        openMenu(row, event->globalPos());
}

std::unique_ptr<QMenu> DashboardItemListView::makeMenu(int row)
{
    const auto *found = m_model.row(row);
    if (!found || found->isHeading())
        return nullptr;
    auto menu = std::make_unique<QMenu>();
    MenuStyle::apply(*menu);
    const DashboardItem item = *found->item;
    const bool verbose = m_callbacks.isVerboseLoggingEnabled && m_callbacks.isVerboseLoggingEnabled();
    for (const DashboardMenuEntry &entry : menuActions(item, verbose)) {
        if (entry.isDivider()) {
            menu->addSeparator();
            continue;
        }
        const DashboardItemAction action = *entry.action;
        menu->addAction(PlatformTexts::text(entry.title), this, [this, action, item] { m_callbacks.onAction(action, item); });
    }
    return menu;
}

void DashboardItemListView::openMenu(int row, const QPoint &globalPosition)
{
    if (const auto menu = makeMenu(row))
        menu->exec(globalPosition);
}

void DashboardItemListView::setHoveredRow(int row)
{
    if (row == m_hoveredRow)
        return;
    const int previous = m_hoveredRow;
    m_hoveredRow = row;
    updateRow(previous);
    updateRow(row);
}

void DashboardItemListView::updateRow(int row)
{
    if (row >= 0)
        viewport()->update(visualRect(m_model.index(row)));
}

} // namespace tallowmark
