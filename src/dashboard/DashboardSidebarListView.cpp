#include "dashboard/DashboardSidebarListView.h"

#include "dashboard/DashboardAccessibleList.h"
#include "dashboard/DashboardContextIcon.h"
#include "dashboard/DashboardContextIcons.h"
#include "dashboard/DashboardMirror.h"
#include "dashboard/DashboardPaintedList.h"
#include "dashboard/DashboardSurfaces.h"
#include "dashboard/DashboardTheme.h"
#include "dashboard/DashboardTr.h"
#include "views/ContextIconView.h"
#include "views/KeyboardNavigation.h"
#include "views/MenuStyle.h"
#include "views/Painting.h"
#include "views/Symbols.h"
#include "views/TextBlock.h"

#include <QAccessible>
#include <QCache>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <cmath>

namespace tallowmark {

namespace {

namespace Sidebar = DashboardTheme::Sidebar;
using Kind = DashboardSidebarRow::Kind;

// The fonts of the column's rows.
enum class RowFont { title, type, heading, badge, hint };

const QFont &font(RowFont which)
{
    static const QFont fonts[] = {
        Theme::font(Sidebar::rowTitleFontSize, QFont::Medium), Theme::font(Sidebar::contextTypeFontSize, QFont::Medium),
        Theme::font(Sidebar::headingFontSize, QFont::DemiBold), Theme::font(Sidebar::badgeFontSize, QFont::DemiBold),
        Theme::font(Sidebar::hintFontSize, QFont::Medium),
    };
    return fonts[int(which)];
}

// A row's line cut to its room, measured once: the column is drawn again each time its rows or
// icons change, and measuring its texts was a third of the cost of drawing a row.
TextBlock shownLine(const QString &text, RowFont which, double width)
{
    static QCache<QString, TextBlock> cache(1024);
    const QString key = QString::number(int(which)) + QLatin1Char(':') + QString::number(width, 'g', 17)
        + QLatin1Char(':') + text;
    if (const TextBlock *kept = cache.object(key))
        return *kept;
    const TextBlock line = TextBlock::singleLine(text, font(which), width);
    cache.insert(key, new TextBlock(line));
    return line;
}

double badgeTextWidth(const QString &text)
{
    static QCache<QString, double> cache(256);
    if (const double *kept = cache.object(text))
        return *kept;
    const double width = TextBlock::naturalWidth(text, font(RowFont::badge));
    cache.insert(text, new double(width));
    return width;
}

double rowHeight(const DashboardSidebarRow &row, double width)
{
    switch (row.kind) {
    case Kind::utility:
        return std::max(Sidebar::utilityRowMinimumHeight,
                        std::ceil(std::max(Sidebar::utilityIconSide, TextBlock::lineHeight(font(RowFont::title))) + 2 * Sidebar::rowPaddingY));
    case Kind::context:
        return std::max(Sidebar::contextRowMinimumHeight,
                        std::ceil(std::max(Sidebar::contextIconSize, TextBlock::lineHeight(font(RowFont::title)) + Sidebar::contextTextSpacing
                                                                + TextBlock::lineHeight(font(RowFont::type)))
                                  + 2 * Sidebar::rowPaddingY));
    case Kind::heading: return std::ceil(TextBlock::lineHeight(font(RowFont::heading)));
    case Kind::hint:
        return std::ceil(TextBlock::layout(row.title, font(RowFont::hint), width - 2 * Sidebar::hintPaddingX, Sidebar::hintMaxLines).height);
    }
    return 0;
}

// The room after a row: rows of one group stand close, groups stand apart, the last row is
// followed by the column's bottom padding.
double gapAfter(const DashboardSidebarRow &row, const DashboardSidebarRow *next)
{
    if (!next)
        return Sidebar::contentPaddingBottom;
    if (row.kind == Kind::utility && next->kind == Kind::utility)
        return Sidebar::utilitySpacing;
    if (next->kind == Kind::context)
        return Sidebar::sectionRowSpacing;
    return Sidebar::contentSpacing;
}

QSizeF badgeSize(const QString &text)
{
    return {std::ceil(badgeTextWidth(text)) + 2 * Sidebar::badgePaddingX,
            std::ceil(TextBlock::lineHeight(font(RowFont::badge))) + 2 * Sidebar::badgePaddingY};
}

void paintBadge(QPainter &painter, const QRectF &rect, const QString &text)
{
    DashboardSurfaces::paintRounded(painter, rect, Painting::capsuleRadius(rect), Sidebar::badgeFill, Sidebar::badgeStroke);
    const TextBlock block = shownLine(text, RowFont::badge, rect.width());
    DashboardMirror::paint(painter, block, QPointF(rect.center().x() - block.width / 2, rect.center().y() - block.height / 2),
                Sidebar::badgeText);
}

// Paints the row's surface and its badge; returns the room left between the leading edge and the
// badge for the row's own content, laid out from the left (mirrored when painted).
QRectF paintRowFrame(QPainter &painter, const DashboardSidebarRow &row, const QRectF &body, bool hovered)
{
    if (row.isSelected)
        DashboardSurfaces::paintRounded(painter, body, Sidebar::rowCornerRadius, DashboardTheme::selected,
                                        DashboardTheme::softStroke);
    else if (hovered)
        DashboardSurfaces::paintRounded(painter, body, Sidebar::rowCornerRadius, DashboardTheme::card, Qt::transparent);
    const QRectF inner = body.adjusted(Sidebar::rowPaddingX, Sidebar::rowPaddingY, -Sidebar::rowPaddingX, -Sidebar::rowPaddingY);
    const QString count = DashboardSidebarRows::badgeText(row.count);
    const QSizeF badge = badgeSize(count);
    const QRectF badgeRect(inner.right() - badge.width(), inner.center().y() - badge.height() / 2, badge.width(),
                           badge.height());
    paintBadge(painter, DashboardMirror(body)(badgeRect), count);
    const double gap = row.kind == Kind::context ? Sidebar::contextBadgeMinimumGap : Sidebar::badgeMinimumGap;
    return QRectF(inner.left(), inner.top(), std::max(0.0, badgeRect.left() - gap - inner.left()), inner.height());
}

void paintUtilityRow(QPainter &painter, const DashboardSidebarRow &row, const QRectF &body, bool hovered)
{
    const QRectF content = paintRowFrame(painter, row, body, hovered);
    const DashboardMirror mirror(body);
    const QRectF tile = mirror(
        QRectF(content.left(), content.center().y() - Sidebar::utilityIconSide / 2, Sidebar::utilityIconSide, Sidebar::utilityIconSide));
    DashboardSurfaces::paintRoundedInPlace(painter, tile, Sidebar::utilityIconCornerRadius,
                                           row.isSelected ? Sidebar::utilityIconSelectedFill : Sidebar::utilityIconFill,
                                           Sidebar::utilityIconStroke);
    const double symbol = Theme::symbolSide(Sidebar::utilityIconSymbolFontSize);
    Symbols::paint(painter,
                   QRectF(tile.center().x() - symbol / 2, tile.center().y() - symbol / 2, symbol, symbol),
                   row.symbolName, QColor(row.isSelected ? Theme::primaryText : Theme::secondaryText));
    const double textLeft = content.left() + Sidebar::utilityIconSide + Sidebar::rowSpacing;
    const TextBlock title = shownLine(row.title, RowFont::title, std::max(0.0, content.right() - textLeft));
    DashboardMirror::paint(painter, title, QPointF(mirror.textLeft(textLeft, title.width), content.center().y() - title.height / 2),
                Theme::primaryText);
}

void paintContextRow(QPainter &painter, const DashboardSidebarRow &row, const QRectF &body, bool hovered,
                     DashboardContextIcons &icons)
{
    const QRectF content = paintRowFrame(painter, row, body, hovered);
    const DashboardMirror mirror(body);
    const QRectF icon(content.left(), content.center().y() - Sidebar::contextIconSize / 2, Sidebar::contextIconSize, Sidebar::contextIconSize);
    ContextIconView::paint(painter, mirror(icon), DashboardContextIcon::props(*row.context, Sidebar::contextIconSize, icons), false);
    const double textLeft = icon.right() + Sidebar::rowSpacing;
    const double width = std::max(0.0, content.right() - textLeft);
    const TextBlock title = shownLine(row.title, RowFont::title, width);
    const TextBlock type = shownLine(row.subtitle, RowFont::type, width);
    const double top = content.center().y() - (title.height + Sidebar::contextTextSpacing + type.height) / 2;
    DashboardMirror::paint(painter, title, QPointF(mirror.textLeft(textLeft, title.width), top), Theme::primaryText);
    DashboardMirror::paint(painter, type, QPointF(mirror.textLeft(textLeft, type.width), top + title.height + Sidebar::contextTextSpacing),
               Sidebar::contextType);
}

// Each line of a wrapped text from the leading edge of the room.
void paintLines(QPainter &painter, const TextBlock &block, const QRectF &room, const QColor &colour)
{
    const DashboardMirror mirror(room);
    if (!mirror.isRightToLeft()) {
        DashboardMirror::paint(painter, block, room.topLeft(), colour);
        return;
    }
    for (const TextBlock::Line &line : block.lines) {
        TextBlock one = block;
        one.lines = {line};
        DashboardMirror::paint(painter, one, QPointF(mirror.textLeft(room.left(), line.width), room.top()), colour);
    }
}

void paintRow(QPainter &painter, const DashboardSidebarRow &row, const QRectF &body, bool hovered,
              DashboardContextIcons &icons)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (row.kind) {
    case Kind::utility: paintUtilityRow(painter, row, body, hovered); break;
    case Kind::context: paintContextRow(painter, row, body, hovered, icons); break;
    case Kind::heading: {
        const TextBlock title = shownLine(row.title.toUpper(), RowFont::heading, body.width() - 2 * Sidebar::headingPaddingX);
        DashboardMirror::paint(painter, title, QPointF(DashboardMirror(body).textLeft(body.left() + Sidebar::headingPaddingX, title.width), body.top()),
                    Sidebar::heading);
        break;
    }
    case Kind::hint:
        paintLines(painter,
                   TextBlock::layout(row.title, font(RowFont::hint), body.width() - 2 * Sidebar::hintPaddingX, Sidebar::hintMaxLines),
                   body.adjusted(Sidebar::hintPaddingX, 0, -Sidebar::hintPaddingX, 0), Sidebar::hint);
        break;
    }
    painter.restore();
}

} // namespace

QVariant DashboardSidebarListModel::data(const QModelIndex &index, int role) const
{
    const DashboardSidebarRow *found = row(index);
    if (!found)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return found->title;
    case Qt::AccessibleDescriptionRole: return found->kind == Kind::context ? QVariant(found->subtitle) : QVariant();
    case DashboardAccessibleList::rowRole:
        switch (found->kind) {
        case Kind::heading: return int(QAccessible::Heading);
        case Kind::hint: return int(QAccessible::StaticText);
        case Kind::utility:
        case Kind::context: return int(QAccessible::ListItem);
        }
        return {};
    case DashboardAccessibleList::selectedRole: return found->isSelected;
    default: return {};
    }
}

int DashboardSidebarListModel::rowOf(const DashboardSidebarSelection &target) const
{
    for (int i = 0; i < rowCount(); ++i) {
        if (row(i)->isPickable() && row(i)->target == target)
            return i;
    }
    return -1;
}

QString DashboardSidebarListModel::key(const DashboardSidebarRow &row) const
{
    switch (row.kind) {
    case Kind::utility:
    case Kind::context: return QString::number(int(row.target.page)) + QLatin1Char(':') + row.target.contextId;
    case Kind::heading: return QStringLiteral("heading:") + row.title;
    case Kind::hint: return QStringLiteral("hint");
    }
    return {};
}

class DashboardSidebarListView::Delegate final : public QStyledItemDelegate {
public:
    explicit Delegate(DashboardSidebarListView &view)
        : QStyledItemDelegate(&view)
        , m_view(view)
    {
    }

    double contentWidth() const { return std::max(0.0, m_view.viewport()->width() - 2 * Sidebar::contentPaddingX); }

    QRectF body(const QRect &rowRect, int row) const
    {
        const DashboardSidebarRow *found = m_view.m_model.row(row);
        const double height = found ? rowHeight(*found, contentWidth()) : 0;
        return QRectF(rowRect.left() + Sidebar::contentPaddingX, rowRect.top(), contentWidth(), height);
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const DashboardSidebarRow *row = m_view.m_model.row(index);
        if (!row)
            return {};
        const double height = rowHeight(*row, contentWidth()) + gapAfter(*row, m_view.m_model.row(index.row() + 1));
        return QSize(0, int(std::ceil(height)));
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const DashboardSidebarRow *row = m_view.m_model.row(index);
        if (!row)
            return;
        const QRectF rowBody = body(option.rect, index.row());
        paintRow(*painter, *row, rowBody, m_view.m_hoveredRow == index.row(), m_view.m_icons);
        if (KeyboardNavigation::ringsHere(&m_view) && index.row() == m_view.keyboardRow())
            KeyboardNavigation::paintRingInside(*painter, rowBody, Sidebar::rowCornerRadius);
    }

private:
    DashboardSidebarListView &m_view;
};

DashboardSidebarListView::DashboardSidebarListView(DashboardContextIcons &icons, Callbacks callbacks, QWidget *parent)
    : QListView(parent)
    , m_icons(icons)
    , m_callbacks(std::move(callbacks))
    , m_delegate(new Delegate(*this))
{
    DashboardPaintedList::setUp(*this, m_model, *m_delegate, int(Sidebar::contextRowMinimumHeight) / 2);
    DashboardAccessibleList::describe(*this, {[this](int row) { pick(row); }, [this] { return keyboardRow(); }, {}});
    setAccessibleName(DashboardTr::tr("Sections"));
    // The hint wraps to the column's width.
    setResizeMode(QListView::Adjust);

    connect(&m_icons, &DashboardContextIcons::iconsChanged, viewport(), [this] { updateContextRows(); });
}

DashboardSidebarListView::~DashboardSidebarListView() = default;

void DashboardSidebarListView::apply(std::vector<DashboardSidebarRow> rows)
{
    m_model.setRows(std::move(rows));
    // Rows may have moved under a pointer that stands still.
    m_pressedRow = -1;
    setHoveredRow(viewport()->underMouse() ? pickableRowAt(viewport()->mapFromGlobal(QCursor::pos())) : -1);
    // The keyboard follows the page shown.
    DashboardAccessibleList::keyboardMoved(*this);
}

QRectF DashboardSidebarListView::rowBody(int row) const
{
    return m_delegate->body(visualRect(m_model.index(row)), row);
}

int DashboardSidebarListView::pickableRowAt(const QPoint &point) const
{
    const QModelIndex index = indexAt(point);
    const DashboardSidebarRow *row = m_model.row(index);
    return row && row->isPickable() && rowBody(index.row()).contains(QPointF(point)) ? index.row() : -1;
}

void DashboardSidebarListView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QListView::mousePressEvent(event);
        return;
    }
    m_pressedRow = pickableRowAt(event->position().toPoint());
    event->accept();
}

void DashboardSidebarListView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QListView::mouseReleaseEvent(event);
        return;
    }
    const int pressed = std::exchange(m_pressedRow, -1);
    if (pressed < 0 || pickableRowAt(event->position().toPoint()) != pressed)
        return; // let go elsewhere: no click
    // Picking the selected row writes the same value again.
    if (m_callbacks.onSelect)
        m_callbacks.onSelect(m_model.row(pressed)->target);
}

void DashboardSidebarListView::mouseMoveEvent(QMouseEvent *event)
{
    const int row = pickableRowAt(event->position().toPoint());
    setHoveredRow(row);
    viewport()->setCursor(row >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void DashboardSidebarListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
}

void DashboardSidebarListView::leaveEvent(QEvent *event)
{
    setHoveredRow(-1);
    QListView::leaveEvent(event);
}

void DashboardSidebarListView::contextMenuEvent(QContextMenuEvent *event)
{
    if (event->reason() == QContextMenuEvent::Keyboard) {
        const int row = keyboardRow();
        if (const auto menu = makeMenu(row)) {
            MenuStyle::openOnFirstEntry(*menu);
            const QRectF body = rowBody(row);
            menu->exec(MenuStyle::placeUnder(*menu, *viewport(), body.left(), body.right(), body.bottom()));
        }
        return;
    }
    if (const auto menu = makeMenu(pickableRowAt(event->pos())))
        menu->exec(event->globalPos());
}

int DashboardSidebarListView::keyboardRow() const
{
    const auto &rows = m_model.rows();
    const auto selected = std::ranges::find_if(rows, [](const DashboardSidebarRow &row) { return row.isSelected; });
    if (selected != rows.end())
        return int(selected - rows.begin());
    const auto pickable = std::ranges::find_if(rows, [](const DashboardSidebarRow &row) { return row.isPickable(); });
    return pickable != rows.end() ? int(pickable - rows.begin()) : -1;
}

void DashboardSidebarListView::pick(int row)
{
    const DashboardSidebarRow *found = m_model.row(row);
    if (!found || !found->isPickable())
        return;
    scrollTo(m_model.index(row));
    if (m_callbacks.onSelect)
        m_callbacks.onSelect(found->target);
}

void DashboardSidebarListView::focusInEvent(QFocusEvent *event)
{
    QListView::focusInEvent(event);
    viewport()->update();
    DashboardAccessibleList::keyboardMoved(*this);
}

void DashboardSidebarListView::keyPressEvent(QKeyEvent *event)
{
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        const int row = keyboardRow();
        const auto isPickable = [this](int each) {
            const DashboardSidebarRow *found = m_model.row(each);
            return found && found->isPickable();
        };
        const int page = std::max(1, int(viewport()->height() / Sidebar::contextRowMinimumHeight));
        int target = DashboardPaintedList::rowForKey(event->key(), row, m_model.rowCount(), page, isPickable);
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
            target = row;
        if (target >= 0) {
            event->accept();
            pick(target);
            return;
        }
    }
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        QListView::keyPressEvent(event);
    else
        event->ignore();
}

std::unique_ptr<QMenu> DashboardSidebarListView::makeMenu(int row)
{
    const DashboardSidebarRow *found = m_model.row(row);
    if (!found || found->kind != Kind::context)
        return nullptr;
    const DashboardSidebarCopyEntry entry = DashboardSidebarRows::copyEntry(*found->context);
    auto menu = std::make_unique<QMenu>();
    MenuStyle::apply(*menu);
    menu->addAction(entry.title, this, [this, context = *found->context] {
        if (m_callbacks.onCopyContext)
            m_callbacks.onCopyContext(context);
    });
    return menu;
}

void DashboardSidebarListView::setHoveredRow(int row)
{
    if (row == m_hoveredRow)
        return;
    const int previous = std::exchange(m_hoveredRow, row);
    updateRow(previous);
    updateRow(row);
}

// Icons come in batches while the column is shown: only a context's row draws one.
void DashboardSidebarListView::updateContextRows()
{
    const QRect shown = viewport()->rect();
    QRegion region;
    for (int row = 0; row < m_model.rowCount(); ++row) {
        if (m_model.row(row)->kind != Kind::context)
            continue;
        const QRect rect = visualRect(m_model.index(row));
        if (rect.intersects(shown))
            region += rect;
    }
    viewport()->update(region);
}

void DashboardSidebarListView::updateRow(int row)
{
    if (row >= 0)
        viewport()->update(visualRect(m_model.index(row)));
}

} // namespace tallowmark

#include "moc_DashboardSidebarListView.cpp"
