#include "dashboard/DashboardMediaGridView.h"

#include "dashboard/DashboardAccessibleList.h"
#include "dashboard/DashboardItemCard.h"
#include "dashboard/DashboardMirror.h"
#include "dashboard/DashboardPaintedList.h"
#include "dashboard/DashboardSurfaces.h"
#include "dashboard/DashboardTheme.h"
#include "dashboard/DashboardTr.h"
#include "views/ImageCache.h"
#include "views/KeyboardNavigation.h"
#include "views/MediaThumbnailView.h"
#include "views/MenuStyle.h"
#include "views/PlatformTexts.h"
#include "views/TextBlock.h"
#include "views/UiWords.h"

#include <QContextMenuEvent>
#include <QDateTime>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

namespace tallowmark {

namespace {

namespace MediaGrid = DashboardTheme::MediaGrid;

const QFont &captionFont()
{
    static const QFont font = Theme::font(MediaGrid::captionFontSize, QFont::DemiBold);
    return font;
}

const QFont &factsFont()
{
    static const QFont font = Theme::font(MediaGrid::factsFontSize, QFont::Medium);
    return font;
}

void paintCard(QPainter &painter, const DashboardItem &item, const QRectF &card, bool selected, const QDateTime &now,
               ImageCache &images)
{
    DashboardSurfaces::paintRounded(painter, card, MediaGrid::cardCornerRadius,
                                    selected ? DashboardTheme::selected : DashboardTheme::card,
                                    selected ? DashboardTheme::selectedStroke : DashboardTheme::stroke);
    const QRectF inner = card.adjusted(MediaGrid::cardPadding, MediaGrid::cardPadding, -MediaGrid::cardPadding, -MediaGrid::cardPadding);
    // The thumbnail in the middle of the card, which is wider than it; the texts stay leading.
    const QRectF thumbnail(inner.center().x() - MediaGrid::thumbnailSize / 2, inner.top(), MediaGrid::thumbnailSize, MediaGrid::thumbnailSize);
    MediaThumbnailView::paint(painter, thumbnail, {item.attachment, std::nullopt, MediaGrid::thumbnailSize, MediaGrid::thumbnailCornerRadius},
                              images);

    double y = thumbnail.bottom() + MediaGrid::cardSpacing;
    const DashboardMirror mirror(inner);
    const TextBlock caption =
        TextBlock::layout(DashboardMediaPage::cardCaption(item), captionFont(), inner.width(), MediaGrid::captionMaxLines);
    for (const TextBlock::Line &line : caption.lines) {
        TextBlock one = caption;
        one.lines = {line};
        DashboardMirror::paint(painter, one, QPointF(mirror.textLeft(inner.left(), line.width), y), Theme::primaryText);
    }
    y += caption.height + MediaGrid::textSpacing;

    const TextBlock facts = TextBlock::singleLine(DashboardMediaPage::cardFacts(item, now), factsFont(), inner.width());
    DashboardMirror::paint(painter, facts, QPointF(mirror.textLeft(inner.left(), facts.width), y), DashboardTheme::MediaGrid::fact);
}

} // namespace

void DashboardMediaGridModel::setItems(const std::vector<DashboardItem> &items, const QString &selectedItemId,
                                       int columns)
{
    std::vector<DashboardMediaGridRow> rows;
    rows.reserve(items.size() / std::size_t(columns) + 1);
    for (std::size_t first = 0; first < items.size(); first += std::size_t(columns)) {
        DashboardMediaGridRow row;
        const std::size_t end = std::min(items.size(), first + std::size_t(columns));
        row.items.assign(items.begin() + std::ptrdiff_t(first), items.begin() + std::ptrdiff_t(end));
        if (std::ranges::any_of(row.items, [&](const DashboardItem &item) { return item.id() == selectedItemId; }))
            row.selectedItemId = selectedItemId;
        rows.push_back(std::move(row));
    }
    replaceRows(std::move(rows));
}

QVariant DashboardMediaGridModel::data(const QModelIndex &index, int role) const
{
    const DashboardMediaGridRow *found = row(index);
    if (!found || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    QStringList captions;
    for (const DashboardItem &item : found->items)
        captions.append(DashboardMediaPage::cardCaption(item));
    return captions.join(QStringLiteral(", "));
}

QString DashboardMediaGridModel::key(const DashboardMediaGridRow &row) const
{
    QStringList ids;
    for (const DashboardItem &item : row.items)
        ids.append(item.id());
    return ids.join(QLatin1Char(' '));
}

class DashboardMediaGridView::Delegate final : public QStyledItemDelegate {
public:
    explicit Delegate(DashboardMediaGridView &view)
        : QStyledItemDelegate(&view)
        , m_view(view)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const bool last = index.row() == m_view.m_model.rowCount() - 1;
        return QSize(0, int(std::ceil(cardHeight() + (last ? MediaGrid::bottomPadding : MediaGrid::rowSpacing))));
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const DashboardMediaGridRow *row = m_view.m_model.row(index);
        if (!row)
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (std::size_t column = 0; column < row->items.size(); ++column) {
            const DashboardItem &item = row->items[column];
            const QRectF card = DashboardMirror(QRectF(option.rect))(
                QRectF(option.rect.left() + m_view.m_layout.cellLeft(int(column)), option.rect.top(),
                       m_view.m_layout.cellWidth, cardHeight()));
            paintCard(*painter, item, card, item.id() == row->selectedItemId, now, m_view.m_images);
            if (KeyboardNavigation::ringsHere(&m_view) && m_view.keyboardIndex() >= 0
                && m_view.m_items[std::size_t(m_view.keyboardIndex())].id() == item.id())
                KeyboardNavigation::paintRingInside(*painter, card, MediaGrid::cardCornerRadius);
        }
        painter->restore();
    }

private:
    DashboardMediaGridView &m_view;
};

DashboardMediaGridView::DashboardMediaGridView(ImageCache &images, Callbacks callbacks, QWidget *parent)
    : QListView(parent)
    , m_images(images)
    , m_callbacks(std::move(callbacks))
    , m_delegate(new Delegate(*this))
{
    DashboardPaintedList::setUp(*this, m_model, *m_delegate, int(cardHeight() + MediaGrid::rowSpacing) / 4);
    setAccessibleName(DashboardTr::tr("Media"));
    // Read card by card, not line by line: each card is one image to hear and pick.
    DashboardAccessibleList::Rows cards;
    cards.press = [this](int index) {
        if (index < 0 || std::size_t(index) >= m_items.size() || !m_callbacks.onAction)
            return;
        const DashboardItem pressed = m_items[std::size_t(index)]; // selecting it regroups the cards
        m_callbacks.onAction(DashboardItemAction::select, pressed);
    };
    cards.keyboardRow = [this] { return keyboardIndex(); };
    cards.entries = DashboardAccessibleList::Rows::Entries{
        [this] { return int(m_items.size()); },
        [this](int index, int role) { return cardData(index, role); },
        [this](int index) { return cardRectAt(index).toAlignedRect(); },
        [this](const QPoint &point) { return cardIndexAt(point); },
        [this](int index) { return index / std::max(1, m_layout.columns); },
    };
    DashboardAccessibleList::describe(*this, std::move(cards));
    m_layout = DashboardMediaPage::GridLayout::forWidth(viewport()->width());

    // A thumbnail that finished decoding repaints the cards in view.
    connect(&m_images, &ImageCache::imageLoaded, viewport(), [this] { viewport()->update(); });
}

DashboardMediaGridView::~DashboardMediaGridView() = default;

double DashboardMediaGridView::cardHeight()
{
    return std::ceil(2 * MediaGrid::cardPadding + MediaGrid::thumbnailSize + MediaGrid::cardSpacing + MediaGrid::captionMaxLines * TextBlock::lineHeight(captionFont())
                     + MediaGrid::textSpacing + TextBlock::lineHeight(factsFont()));
}

void DashboardMediaGridView::apply(const std::vector<DashboardItem> &items, const QString &selectedItemId)
{
    m_items = items;
    m_selectedItemId = selectedItemId;
    rebuildRows();
    DashboardAccessibleList::keyboardMoved(*this);
}

void DashboardMediaGridView::rebuildRows()
{
    m_pressedItemId.clear();
    m_model.setItems(m_items, m_selectedItemId, m_layout.columns);
}

void DashboardMediaGridView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    const DashboardMediaPage::GridLayout layout = DashboardMediaPage::GridLayout::forWidth(viewport()->width());
    const bool regroup = layout.columns != m_layout.columns;
    m_layout = layout;
    if (regroup)
        rebuildRows();
    viewport()->update();
}

QRectF DashboardMediaGridView::cardRect(const QString &itemId) const
{
    const auto found = std::ranges::find_if(m_items, [&](const DashboardItem &each) { return each.id() == itemId; });
    return found == m_items.end() ? QRectF() : cardRectAt(int(found - m_items.begin()));
}

QRectF DashboardMediaGridView::cardRectAt(int index) const
{
    if (index < 0 || std::size_t(index) >= m_items.size())
        return {};
    const int columns = std::max(1, m_layout.columns);
    const QRect line = visualRect(m_model.index(index / columns));
    if (!line.isValid())
        return {};
    return DashboardMirror(QRectF(line))(
        QRectF(line.left() + m_layout.cellLeft(index % columns), line.top(), m_layout.cellWidth, cardHeight()));
}

int DashboardMediaGridView::cardIndexAt(const QPoint &point) const
{
    const DashboardItem *item = itemAt(point);
    if (!item)
        return -1;
    const auto found = std::ranges::find_if(m_items, [&](const DashboardItem &each) { return each.id() == item->id(); });
    return found == m_items.end() ? -1 : int(found - m_items.begin());
}

QVariant DashboardMediaGridView::cardData(int index, int role) const
{
    if (index < 0 || std::size_t(index) >= m_items.size())
        return {};
    const DashboardItem &item = m_items[std::size_t(index)];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return DashboardMediaPage::cardCaption(item);
    case Qt::AccessibleDescriptionRole: return DashboardMediaPage::cardFacts(item, QDateTime::currentDateTimeUtc());
    case DashboardAccessibleList::selectedRole: return item.id() == m_selectedItemId;
    default: return {};
    }
}

const DashboardItem *DashboardMediaGridView::itemAt(const QPoint &point) const
{
    const QModelIndex index = indexAt(point);
    const DashboardMediaGridRow *row = m_model.row(index);
    if (!row)
        return nullptr;
    const QRect line = visualRect(index);
    // Columns count from the leading edge: the right one in a right-to-left language.
    const DashboardMirror mirror{QRectF(line)};
    const double x = mirror.isRightToLeft() ? QRectF(line).right() - point.x() : point.x() - line.left();
    const int column = m_layout.columnAt(x);
    if (column < 0 || std::size_t(column) >= row->items.size() || point.y() - line.top() >= cardHeight())
        return nullptr;
    return &row->items[std::size_t(column)];
}

void DashboardMediaGridView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QListView::mousePressEvent(event);
        return;
    }
    const DashboardItem *item = itemAt(event->position().toPoint());
    m_pressedItemId = item ? item->id() : QString();
    event->accept();
}

void DashboardMediaGridView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QListView::mouseReleaseEvent(event);
        return;
    }
    const QString pressed = std::exchange(m_pressedItemId, QString());
    const DashboardItem *item = itemAt(event->position().toPoint());
    if (pressed.isEmpty() || !item || item->id() != pressed)
        return; // let go elsewhere: no click
    const DashboardItem clicked = *item;
    if (m_callbacks.onAction)
        m_callbacks.onAction(DashboardItemAction::select, clicked);
}

void DashboardMediaGridView::mouseMoveEvent(QMouseEvent *event)
{
    viewport()->setCursor(itemAt(event->position().toPoint()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void DashboardMediaGridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
}

int DashboardMediaGridView::keyboardIndex() const
{
    for (const QString &id : {m_keyboardItemId, m_selectedItemId}) {
        const auto found = std::ranges::find_if(m_items, [&](const DashboardItem &item) { return item.id() == id; });
        if (!id.isEmpty() && found != m_items.end())
            return int(found - m_items.begin());
    }
    return m_items.empty() ? -1 : 0;
}

void DashboardMediaGridView::moveKeyboardTo(int index)
{
    if (index < 0 || std::size_t(index) >= m_items.size())
        return;
    m_keyboardItemId = m_items[std::size_t(index)].id();
    const int columns = std::max(1, m_layout.columns);
    scrollTo(m_model.index(index / columns));
    viewport()->update();
    DashboardAccessibleList::keyboardMoved(*this);
}

void DashboardMediaGridView::focusInEvent(QFocusEvent *event)
{
    QListView::focusInEvent(event);
    viewport()->update();
    DashboardAccessibleList::keyboardMoved(*this);
}

void DashboardMediaGridView::keyPressEvent(QKeyEvent *event)
{
    const int index = keyboardIndex();
    const int count = int(m_items.size());
    const int columns = std::max(1, m_layout.columns);
    if (index >= 0 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        const int lines = std::max(1, int(viewport()->height() / cardHeight()));
        int target = -1;
        // The arrows move on screen: the next card stands to the left in a right-to-left language.
        const int key = isRightToLeft() && event->key() == Qt::Key_Left ? Qt::Key_Right
            : isRightToLeft() && event->key() == Qt::Key_Right          ? Qt::Key_Left
                                                                        : event->key();
        switch (key) {
        case Qt::Key_Left: target = std::max(index - 1, 0); break;
        case Qt::Key_Right: target = std::min(index + 1, count - 1); break;
        case Qt::Key_Up: target = index >= columns ? index - columns : index; break;
        case Qt::Key_Down: target = index + columns < count ? index + columns : index; break;
        case Qt::Key_Home: target = 0; break;
        case Qt::Key_End: target = count - 1; break;
        case Qt::Key_PageUp: target = std::max(index - lines * columns, index % columns); break;
        case Qt::Key_PageDown: {
            target = index;
            while (target + columns < count && target - index < lines * columns)
                target += columns;
            break;
        }
        default: break;
        }
        if (target >= 0) {
            event->accept();
            if (target != index || m_keyboardItemId.isEmpty()) {
                moveKeyboardTo(target);
                if (m_callbacks.onAction)
                    m_callbacks.onAction(DashboardItemAction::select, m_items[std::size_t(target)]);
            }
            return;
        }
    }
    if (index >= 0) {
        const DashboardItem item = m_items[std::size_t(index)];
        if (const auto action = actionForKey(item, event->keyCombination()); action && m_callbacks.onAction) {
            event->accept();
            run(*action, item);
            return;
        }
    }
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        QListView::keyPressEvent(event);
    else
        event->ignore();
}

void DashboardMediaGridView::run(DashboardItemAction action, const DashboardItem &item)
{
    if (!m_callbacks.onAction)
        return;
    if (action != DashboardItemAction::archive) {
        m_callbacks.onAction(action, item);
        return;
    }
    DashboardPaintedList::askToArchive(*this, item.note.type, DashboardMediaPage::cardCaption(item),
                                       [this, item] { m_callbacks.onAction(DashboardItemAction::archive, item); });
}

void DashboardMediaGridView::contextMenuEvent(QContextMenuEvent *event)
{
    if (event->reason() == QContextMenuEvent::Keyboard) {
        const int index = keyboardIndex();
        if (index < 0)
            return;
        const DashboardItem item = m_items[std::size_t(index)];
        if (const auto menu = makeMenu(item)) {
            MenuStyle::openOnFirstEntry(*menu);
            const QRectF card = cardRect(item.id());
            menu->exec(MenuStyle::placeUnder(*menu, *viewport(), card.left(), card.right(), card.bottom()));
        }
        return;
    }
    // Opening the menu selects nothing.
    if (const DashboardItem *item = itemAt(event->pos())) {
        if (const auto menu = makeMenu(*item))
            menu->exec(event->globalPos());
    }
}

std::unique_ptr<QMenu> DashboardMediaGridView::makeMenu(const DashboardItem &item)
{
    auto menu = std::make_unique<QMenu>();
    MenuStyle::apply(*menu);
    const auto add = [&](const QString &title, DashboardItemAction action) {
        QAction *added = menu->addAction(PlatformTexts::text(title), this, [this, action, item] { run(action, item); });
        // The key that does the same on the focused card; shown, not bound.
        if (const auto key = keyForAction(item, action)) {
            added->setShortcut(*key);
            added->setShortcutContext(Qt::WidgetShortcut);
        }
    };
    add(UiWords::copyImage.toString(), DashboardItemAction::copyMedia);
    add(QStringLiteral("Reveal in Finder"), DashboardItemAction::revealMedia);
    add(item.note.pinned ? DashboardTr::tr("Unpin") : DashboardTr::tr("Pin"), DashboardItemAction::togglePin);
    menu->addSeparator();
    add(DashboardTr::tr("Archive"), DashboardItemAction::archive);
    return menu;
}

} // namespace tallowmark

#include "moc_DashboardMediaGridView.cpp"
