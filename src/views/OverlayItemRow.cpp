#include "views/OverlayItemRow.h"

#include "views/AccessibleControls.h"

#include "views/ConfirmationSheet.h"
#include "views/ImageCache.h"
#include "views/KeyboardNavigation.h"
#include "views/ItemRowText.h"
#include "views/LinkFaviconView.h"
#include "views/MediaThumbnailView.h"
#include "views/MenuStyle.h"
#include "views/Mirror.h"
#include "views/Painting.h"
#include "views/PlatformTexts.h"
#include "views/RelativeAgeFormatter.h"
#include "views/Symbols.h"
#include "views/Theme.h"
#include "views/UiWords.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace tallowmark {

namespace {

namespace Row = Theme::ItemRow;

QFont primaryFont(bool completed)
{
    QFont font = Theme::font(Row::primaryFontSize, QFont::Medium);
    font.setStrikeOut(completed);
    return font;
}

QFont commentFont()
{
    return Theme::font(Row::commentFontSize, QFont::Medium);
}

QFont metadataFont()
{
    return Theme::font(Row::metadataFontSize, QFont::Medium);
}

double pinSide()
{
    return Theme::symbolSide(Row::pinFontSize);
}

} // namespace

double ItemRowLayout::iconSide(NoteType type, bool compact)
{
    using namespace Theme::ItemIcon;
    if (type == NoteType::media)
        return compact ? imageCompact : imageRegular;
    return frame;
}

ItemRowLayout ItemRowLayout::make(const NoteRecord &item, double width, const QDateTime &now)
{
    ItemRowLayout layout;
    const bool image = item.type == NoteType::media;
    const double iconSide = ItemRowLayout::iconSide(item.type, true);
    const double iconTop = image ? 0 : Row::iconTopPadding;
    const double textLeft = Row::paddingX + iconSide + Row::spacing;
    const double textWidth = std::max(1.0, width - textLeft - Row::paddingX);

    layout.primary = TextBlock::layout(ItemRowText::primaryText(item), primaryFont(item.completed), textWidth,
                                       ItemRowText::primaryMaxLines(item.type));
    layout.primary.height = std::max(layout.primary.height, TextBlock::lineHeight(layout.primary.font));
    double textHeight = layout.primary.height;
    if (item.type == NoteType::link) {
        if (const auto comment = ItemRowText::linkComment(item)) {
            layout.comment = TextBlock::layout(*comment, commentFont(), textWidth, Row::commentMaxLines);
            textHeight += Row::lineSpacing + layout.comment->height;
        }
    }
    const double pinRoom = item.pinned ? Row::pinSpacing + pinSide() : 0;
    layout.metadata = TextBlock::singleLine(ItemRowText::metadataText(item, now), metadataFont(), textWidth - pinRoom);
    const double metadataTop = textHeight + Row::lineSpacing;
    textHeight = metadataTop + layout.metadata.height;

    const double contentHeight = std::max(iconTop + iconSide, textHeight);
    const double minimum = image ? Row::minimumHeightImage : Row::minimumHeight;
    layout.height = std::ceil(std::max(minimum, contentHeight + 2 * Row::paddingY));
    const double top = (layout.height - contentHeight) / 2;

    layout.icon = QRectF(Row::paddingX, top + iconTop, iconSide, iconSide);
    layout.textColumn = QRectF(textLeft, top, textWidth, contentHeight);
    layout.primaryAt = QPointF(textLeft, top);
    layout.commentAt = QPointF(textLeft, top + layout.primary.height + Row::lineSpacing);
    layout.metadataAt = QPointF(textLeft, top + metadataTop);
    if (item.pinned) {
        const double side = pinSide();
        layout.pin = QRectF(textLeft + layout.metadata.width + Row::pinSpacing,
                            layout.metadataAt.y() + (layout.metadata.height - side) / 2, side, side);
    }
    return layout;
}

void OverlayItemIcon::paint(QPainter &painter, const QRectF &frame, const NoteRecord &item,
                            const std::optional<AttachmentRecord> &attachment, bool compact, ImageCache &images)
{
    using namespace Theme::ItemIcon;
    const auto symbol = [&](QStringView name, double fontSize, const Tint &color) {
        const double side = Theme::symbolSide(fontSize);
        Symbols::paint(painter, QRectF(frame.center().x() - side / 2, frame.center().y() - side / 2, side, side), name,
                       color);
    };
    switch (item.type) {
    case NoteType::note: symbol(SymbolName::noteText, noteFontSize, note); break;
    case NoteType::task:
        if (item.completed)
            symbol(SymbolName::checkmarkCircleFill, taskFontSize, completedTask);
        else
            symbol(SymbolName::circle, taskFontSize, openTask);
        break;
    case NoteType::link: {
        const LinkFaviconView::Props favicon{item.domain, item.faviconPath, faviconSize, faviconRadius};
        const QRectF square(frame.center().x() - faviconSize / 2, frame.center().y() - faviconSize / 2, faviconSize,
                            faviconSize);
        ContextIconView::paint(painter, square, LinkFaviconView::iconProps(favicon, images), true);
        break;
    }
    case NoteType::media: {
        const double size = compact ? imageCompact : imageRegular;
        const double radius = compact ? imageRadiusCompact : imageRadiusRegular;
        MediaThumbnailView::paint(painter, frame, {attachment, std::nullopt, size, radius}, images);
        break;
    }
    }
}

OverlayItemRow::OverlayItemRow(ImageCache &images, Props props, Callbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_images(images)
    , m_props(std::move(props))
    , m_callbacks(std::move(callbacks))
{
    AccessibleControls::install();
    setAttribute(Qt::WA_TranslucentBackground);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The list makes one row at a time a Tab stop; the row rings itself, as tall as it is.
    KeyboardNavigation::markRingsItself(this);
    m_now = m_props.now.isValid() ? m_props.now : QDateTime::currentDateTimeUtc();
    m_sinceNow.start();
    connect(&m_images, &ImageCache::imageLoaded, this, [this](const QString &path) {
        if (OverlayItemIcon::imagePaths(m_props.item, m_props.attachment).contains(path))
            update();
    });
}

void OverlayItemRow::apply(Props props)
{
    const QDateTime now = props.now.isValid() ? props.now : QDateTime::currentDateTimeUtc();
    m_sinceNow.start();
    const bool doneChanged = props.item.completed != m_props.item.completed && props.item.id == m_props.item.id;
    // A reload that leaves the row as it reads keeps its laid-out text: laying text out is the
    // costly part of a row.
    // Of the row's texts only the age depends on now: compared as a figure, not as two texts made.
    if (props.item == m_props.item && props.attachment == m_props.attachment
        && RelativeAgeFormatter::age(props.item.updatedAt, now) == RelativeAgeFormatter::age(m_props.item.updatedAt, m_now)) {
        m_props = std::move(props);
        m_now = now;
        return;
    }
    m_now = now;
    m_props = std::move(props);
    m_layouts.clear();
    updateGeometry();
    update();
    if (doneChanged && m_props.item.type == NoteType::task)
        AccessibleControls::notifyCheckedChanged(this);
}

QDateTime OverlayItemRow::nowForReader() const
{
    return m_now.addMSecs(m_sinceNow.elapsed());
}

QStringList OverlayItemIcon::imagePaths(const NoteRecord &item, const std::optional<AttachmentRecord> &attachment)
{
    if (item.type == NoteType::link && item.faviconPath)
        return {*item.faviconPath};
    if (item.type == NoteType::media)
        return MediaThumbnailView::paths({attachment, std::nullopt, 0, 0});
    return {};
}

const ItemRowLayout &OverlayItemRow::layoutFor(int width) const
{
    return m_layouts.at(width, [this](int laidOutWidth) { return ItemRowLayout::make(m_props.item, laidOutWidth, m_now); });
}

const ItemRowLayout &OverlayItemRow::rowLayout() const
{
    return layoutFor(width());
}

QSize OverlayItemRow::sizeHint() const
{
    const int width = std::max(this->width(), 320);
    return {width, heightForWidth(width)};
}

QSize OverlayItemRow::minimumSizeHint() const
{
    return {0, int(m_props.item.type == NoteType::media ? Row::minimumHeightImage : Row::minimumHeight)};
}

int OverlayItemRow::heightForWidth(int width) const
{
    return int(layoutFor(width).height);
}

void OverlayItemRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const NoteRecord &item = m_props.item;
    if (item.completed)
        painter.setOpacity(Row::completedOpacity);
    const QRectF bounds = rect();
    Painting::paintCached(painter, bounds, QStringLiteral("row fill"), [&](QPainter &layer) {
        Painting::fillRounded(layer, bounds, Row::cornerRadius, QColor(QuickCardSurfaceStyle::rowFillCompact));
    });
    Painting::paintCached(painter, bounds, QStringLiteral("row stroke"), [&](QPainter &layer) {
        Painting::strokeRounded(layer, bounds, Row::cornerRadius, QColor(QuickCardSurfaceStyle::rowStrokeCompact));
    });

    const ItemRowLayout &layout = rowLayout();
    // Right to left, the row is mirrored whole: icon at the right, text set from its right edge.
    const Mirror mirror(layoutDirection() == Qt::RightToLeft, width());
    OverlayItemIcon::paint(painter, mirror.place(layout.icon), item, m_props.attachment, true, m_images);
    mirror.paintText(painter, layout.primary, layout.primaryAt, item.completed ? Theme::secondaryText : Theme::primaryText);
    if (layout.comment)
        mirror.paintText(painter, *layout.comment, layout.commentAt, Row::comment);
    mirror.paintText(painter, layout.metadata, layout.metadataAt, Row::metadata);
    if (layout.pin)
        Symbols::paint(painter, mirror.place(*layout.pin), SymbolName::pinFill, Row::metadata);
    if (KeyboardNavigation::ringsHere(this)) {
        painter.setOpacity(1);
        KeyboardNavigation::paintRingInside(painter, bounds, Row::cornerRadius);
    }
}

OverlayItemRow::Target OverlayItemRow::targetAt(const QPointF &point) const
{
    const ItemRowLayout &layout = rowLayout();
    // The layout is worked out left to right; a mirrored row is hit where it is drawn.
    const QPointF at = layoutDirection() == Qt::RightToLeft ? QPointF(width() - point.x(), point.y()) : point;
    if (layout.icon.contains(at))
        return Target::icon;
    if (layout.textColumn.contains(at))
        return Target::text;
    return Target::none;
}

void OverlayItemRow::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton ? targetAt(event->position()) : Target::none;
    event->accept();
}

void OverlayItemRow::mouseReleaseEvent(QMouseEvent *event)
{
    const Target pressed = std::exchange(m_pressed, Target::none);
    if (pressed == Target::none || targetAt(event->position()) != pressed)
        return;
    event->accept();
    activate(pressed == Target::icon);
}

void OverlayItemRow::activate(bool icon)
{
    const bool toggles = icon && m_props.item.type == NoteType::task;
    const auto &callback = toggles ? m_callbacks.onToggleTask : m_callbacks.onSelect;
    if (callback)
        callback();
}

QMenu *OverlayItemRow::buildMenu(QWidget *parent) const
{
    auto *menu = new QMenu(parent);
    MenuStyle::apply(*menu);
    // An entry shows the key that does the same on the focused row; shown, not bound (the row
    // takes its keys itself).
    const auto add = [menu](const QString &title, const std::function<void()> &action, Qt::Key key = Qt::Key_unknown) {
        QAction *entry = menu->addAction(title, menu, [action] {
            if (action)
                action();
        });
        if (key != Qt::Key_unknown) {
            entry->setShortcut(QKeySequence(key));
            entry->setShortcutContext(Qt::WidgetShortcut);
        }
    };
    const NoteRecord &item = m_props.item;
    const QString pin = item.pinned ? QCoreApplication::translate("QuickCard", "Unpin") : QCoreApplication::translate("QuickCard", "Pin");
    switch (item.type) {
    case NoteType::note:
        add(QCoreApplication::translate("QuickCard", "Edit"), m_callbacks.onSelect, Qt::Key_Return);
        add(pin, m_callbacks.onTogglePin);
        add(QCoreApplication::translate("QuickCard", "Copy text"), m_callbacks.onCopyText);
        menu->addSeparator();
        add(QCoreApplication::translate("QuickCard", "Archive"), m_callbacks.onArchive, Qt::Key_Delete);
        break;
    case NoteType::task:
        add(item.completed ? QCoreApplication::translate("QuickCard", "Reopen") : QCoreApplication::translate("QuickCard", "Complete"), m_callbacks.onToggleTask,
            Qt::Key_Space);
        add(pin, m_callbacks.onTogglePin);
        add(QCoreApplication::translate("QuickCard", "Copy text"), m_callbacks.onCopyText);
        menu->addSeparator();
        add(QCoreApplication::translate("QuickCard", "Archive"), m_callbacks.onArchive, Qt::Key_Delete);
        break;
    case NoteType::link:
        add(QCoreApplication::translate("QuickCard", "Open"), m_callbacks.onOpenLink, Qt::Key_Return);
        add(QCoreApplication::translate("QuickCard", "Copy link"), m_callbacks.onCopyLink);
        add(pin, m_callbacks.onTogglePin);
        menu->addSeparator();
        add(QCoreApplication::translate("QuickCard", "Archive"), m_callbacks.onArchive, Qt::Key_Delete);
        break;
    case NoteType::media:
        add(QCoreApplication::translate("QuickCard", "Preview"), m_callbacks.onOpenMediaPreview, Qt::Key_Return);
        add(QCoreApplication::translate("QuickCard", "Open in Expanded View"), m_callbacks.onOpenMediaInExpanded);
        add(UiWords::copyImage.toString(), m_callbacks.onCopyMedia);
        add(PlatformTexts::text(u"Reveal in Finder"), m_callbacks.onRevealMedia);
        menu->addSeparator();
        add(pin, m_callbacks.onTogglePin);
        add(QCoreApplication::translate("QuickCard", "Archive"), m_callbacks.onArchive, Qt::Key_Delete);
        break;
    }
    return menu;
}

void OverlayItemRow::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = buildMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // From the keyboard, the menu opens under the row's text rather than where the pointer is.
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard
        ? mapToGlobal(rowLayout().textColumn.bottomLeft().toPoint())
        : event->globalPos();
    menu->popup(at);
    if (event->reason() == QContextMenuEvent::Keyboard)
        MenuStyle::openOnFirstEntry(*menu);
    event->accept();
}

void OverlayItemRow::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: activate(false); break;
    case Qt::Key_Space: activate(true); break;
    case Qt::Key_Delete: askToArchive(); break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void OverlayItemRow::askToArchive()
{
    const QString question = ItemRowText::archiveQuestion(m_props.item.type);
    ConfirmationSheet::ask(window(), {question, ItemRowText::primaryText(m_props.item), QCoreApplication::translate("QuickCard", "Archive")},
                           [row = QPointer<OverlayItemRow>(this)](bool archive) {
                               if (archive && row && row->m_callbacks.onArchive)
                                   row->m_callbacks.onArchive();
                           });
}

} // namespace tallowmark

#include "moc_OverlayItemRow.cpp"
