#include "views/ExpandedItemCard.h"

#include "views/AccessibleControls.h"

#include "views/CapsuleButton.h"
#include "views/ContextIconView.h"
#include "views/ImageCache.h"
#include "views/ConfirmationSheet.h"
#include "views/InlineEditField.h"
#include "views/ItemRowText.h"
#include "views/KeyboardNavigation.h"
#include "views/LinkFaviconView.h"
#include "views/MediaThumbnailView.h"
#include "views/MenuStyle.h"
#include "views/Mirror.h"
#include "views/OverlayItemRow.h"
#include "views/OverlaySavingContextView.h"
#include "views/Painting.h"
#include "views/RelativeAgeFormatter.h"
#include "views/Symbols.h"
#include "views/Theme.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace tallowmark {

namespace {

namespace Card = Theme::ItemCard;
using ExpandedItemCardText::Action;

QFont kindFont()
{
    return Theme::font(Card::kindFontSize, QFont::Bold);
}

QFont ageFont()
{
    return Theme::font(Card::ageFontSize, QFont::Medium);
}

QFont primaryFont(bool completed)
{
    QFont font = Theme::font(Card::primaryFontSize, QFont::Medium);
    font.setStrikeOut(completed);
    return font;
}

QFont secondaryFont()
{
    return Theme::font(Card::secondaryFontSize, QFont::Medium);
}

QFont actionFont()
{
    return Theme::font(Card::actionFontSize, QFont::DemiBold);
}

// A text that takes at least one line, so an empty caption or note keeps its place.
TextBlock textLines(const QString &text, const QFont &font, double width, int maxLines)
{
    TextBlock block = TextBlock::layout(text, font, width, maxLines);
    block.height = std::max(block.height, TextBlock::lineHeight(font));
    return block;
}

// A plain text button: no background, the label only.
CapsuleButton::Props plainButton(const QString &title, const Tint &color)
{
    CapsuleButton::Props props;
    props.text = title;
    props.style = {Card::actionFontSize, QFont::DemiBold, color, clearTint, std::nullopt, 0, 0};
    return props;
}

} // namespace

ExpandedItemCardLayout ExpandedItemCardLayout::make(const NoteRecord &item,
                                                    const std::optional<AttachmentRecord> &attachment, double width,
                                                    const QDateTime &now, bool editing)
{
    ExpandedItemCardLayout layout;
    const double left = Card::padding;
    const double inner = std::max(1.0, width - 2 * Card::padding);

    // Header: icon, kind, pin, and the age at the trailing edge.
    const double iconSide = ItemRowLayout::iconSide(item.type, false);
    const double kindLine = TextBlock::lineHeight(kindFont());
    const double ageLine = TextBlock::lineHeight(ageFont());
    const double headerHeight = std::max({iconSide, kindLine, ageLine});
    const double top = Card::padding;
    layout.age = TextBlock::singleLine(RelativeAgeFormatter::text(item.updatedAt, now), ageFont(), inner / 2);
    layout.ageAt = QPointF(left + inner - layout.age.width, top + (headerHeight - ageLine) / 2);
    layout.icon = QRectF(left, top + (headerHeight - iconSide) / 2, iconSide, iconSide);
    const double kindLeft = layout.icon.right() + Card::headerSpacing;
    const double pinRoom = item.pinned ? Card::headerSpacing + Theme::symbolSide(Card::pinFontSize) : 0;
    layout.kind = TextBlock::singleLine(ExpandedItemCardText::kindLabel(item).toUpper(), kindFont(),
                                        std::max(1.0, layout.ageAt.x() - Card::headerSpacing - kindLeft - pinRoom));
    layout.kindAt = QPointF(kindLeft, top + (headerHeight - kindLine) / 2);
    if (item.pinned) {
        const double side = Theme::symbolSide(Card::pinFontSize);
        layout.pin = QRectF(kindLeft + layout.kind.width + Card::headerSpacing, top + (headerHeight - side) / 2, side,
                            side);
    }
    layout.bodyTop = top + headerHeight + Card::spacing;
    if (editing) {
        layout.height = layout.bodyTop;
        return layout;
    }

    // The content: an image's thumbnail above its text, or a link's icon beside it.
    const QString primary = ItemRowText::primaryText(item);
    const std::optional<QString> secondary = ExpandedItemCardText::secondaryText(item, attachment);
    double contentHeight = 0;
    double textLeft = left;
    double textTop = layout.bodyTop;
    int maxLines = Card::otherMaxLines;
    if (item.type == NoteType::media) {
        layout.thumbnail = QRectF(left, layout.bodyTop, Card::thumbnailSize, Card::thumbnailSize);
        textTop = layout.bodyTop + Card::thumbnailSize + Card::mediaSpacing;
        maxLines = Card::mediaMaxLines;
    } else if (item.type == NoteType::link) {
        layout.favicon = QRectF(left, layout.bodyTop + Card::faviconTop, Card::faviconSize, Card::faviconSize);
        textLeft = left + Card::faviconSize + Card::linkSpacing;
    }
    const double textWidth = std::max(1.0, left + inner - textLeft);
    layout.primary = textLines(primary, primaryFont(item.completed), textWidth, maxLines);
    layout.primaryAt = QPointF(textLeft, textTop);
    double textHeight = layout.primary.height;
    if (secondary) {
        layout.secondary = textLines(*secondary, secondaryFont(), textWidth, 0);
        layout.secondaryAt = QPointF(textLeft, textTop + textHeight + Card::textSpacing);
        textHeight += Card::textSpacing + layout.secondary->height;
    }
    contentHeight = textTop - layout.bodyTop + textHeight;
    if (layout.favicon)
        contentHeight = std::max(contentHeight, Card::faviconTop + Card::faviconSize);
    layout.content = QRectF(left, layout.bodyTop, inner, contentHeight);

    // The action row: the kind's buttons, then the "more" menu at the trailing edge.
    const double rowTop = layout.content.bottom() + Card::spacing;
    const double rowHeight = std::max(Card::moreSide, TextBlock::lineHeight(actionFont()));
    double x = left;
    for (const ExpandedItemCardText::ActionButton &button : ExpandedItemCardText::actionButtons(item)) {
        Button entry{button, TextBlock::singleLine(button.title, actionFont(), inner), {}};
        entry.frame = QRectF(x, rowTop, entry.text.width, rowHeight);
        x = entry.frame.right() + Card::actionSpacing;
        layout.buttons.append(std::move(entry));
    }
    layout.more = QRectF(left + inner - Card::moreSide, rowTop + (rowHeight - Card::moreSide) / 2, Card::moreSide,
                         Card::moreSide);
    layout.height = std::ceil(rowTop + rowHeight + Card::padding);
    return layout;
}

ExpandedItemCard::ExpandedItemCard(ImageCache &images, Props props, Callbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_images(images)
    , m_callbacks(std::move(callbacks))
{
    AccessibleControls::install();
    setAttribute(Qt::WA_TranslucentBackground);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The list makes one card at a time a Tab stop; the card rings itself, edge to edge.
    KeyboardNavigation::markRingsItself(this);
    connect(&m_images, &ImageCache::imageLoaded, this, [this](const QString &path) {
        if (OverlayItemIcon::imagePaths(m_props.item, m_props.attachment).contains(path))
            update();
    });
    apply(std::move(props));
}

ExpandedItemCard::~ExpandedItemCard() = default;

void ExpandedItemCard::apply(Props props)
{
    const QDateTime now = props.now.isValid() ? props.now : QDateTime::currentDateTimeUtc();
    const bool wasEditing = m_editor != nullptr;
    const bool doneChanged = props.item.id == m_props.item.id && props.item.completed != m_props.item.completed;
    m_sinceNow.start();
    const bool looksTheSame = props.item == m_props.item && props.attachment == m_props.attachment
        && RelativeAgeFormatter::text(props.item.updatedAt, now)
            == RelativeAgeFormatter::text(m_props.item.updatedAt, m_now);
    m_props = std::move(props);
    m_now = now;
    // Painted: a screen reader is told the item by its text.
    setAccessibleName(ItemRowText::primaryText(m_props.item));
    if (doneChanged && m_props.item.type == NoteType::task)
        AccessibleControls::notifyCheckedChanged(this);
    if (m_props.isEditing && !wasEditing)
        startEditing();
    else if (!m_props.isEditing && wasEditing)
        stopEditing();
    if (looksTheSame && wasEditing == m_props.isEditing)
        return;
    m_layouts.clear();
    updateGeometry();
    placeEditor();
    update();
}

QDateTime ExpandedItemCard::nowForReader() const
{
    return (m_now.isValid() ? m_now : QDateTime::currentDateTimeUtc()).addMSecs(m_sinceNow.isValid() ? m_sinceNow.elapsed() : 0);
}

void ExpandedItemCard::activate(bool icon)
{
    if (!m_editor)
        run({icon ? Target::Kind::icon : Target::Kind::content});
}

void ExpandedItemCard::pressActionButton(qsizetype index)
{
    if (!m_editor)
        run(index == cardLayout().buttons.size() ? Target{Target::Kind::more} : Target{Target::Kind::button, index});
}

const ExpandedItemCardLayout &ExpandedItemCard::layoutFor(int width) const
{
    return m_layouts.at(width, [this](int laidOutWidth) {
        return ExpandedItemCardLayout::make(m_props.item, m_props.attachment, laidOutWidth, m_now, m_editor != nullptr);
    });
}

const ExpandedItemCardLayout &ExpandedItemCard::cardLayout() const
{
    return layoutFor(width());
}

// --- Inline editing ---

void ExpandedItemCard::startEditing()
{
    // An editor always opens on the stored text, not on text abandoned by an earlier Cancel.
    m_editText = m_props.item.content;
    m_editor = new InlineEditField({m_editText, Card::editorMinHeight, Card::editorMaxHeight},
                                   {[this](const QString &text) { m_editText = text; }, [this] { commitEdit(); },
                                    [this] {
                                        if (m_callbacks.onCancelEditing)
                                            m_callbacks.onCancelEditing();
                                    }},
                                   this);
    m_editor->setAccessibleName(QCoreApplication::translate("ExpandedCard", "Edit"));
    connect(m_editor, &InlineEditField::wantedHeightChanged, this, [this] {
        updateGeometry();
        placeEditor();
    });

    m_editRow = new QWidget(this);
    m_editRow->setAttribute(Qt::WA_TranslucentBackground);
    auto *row = new QHBoxLayout(m_editRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(Card::editRowSpacing));
    m_save = new CapsuleButton(plainButton(QCoreApplication::translate("ExpandedCard", "Save"), Theme::systemBlue), {[this] { commitEdit(); }},
                               m_editRow);
    m_cancel = new CapsuleButton(plainButton(QCoreApplication::translate("ExpandedCard", "Cancel"), Theme::secondaryText), {[this] {
                                     if (m_callbacks.onCancelEditing)
                                         m_callbacks.onCancelEditing();
                                 }},
                                 m_editRow);
    row->addWidget(m_save, 0, Qt::AlignVCenter);
    row->addWidget(m_cancel, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(new OverlayShortcutLabel({QCoreApplication::translate("ExpandedCard", "Enter Save")}, m_editRow), 0, Qt::AlignVCenter);
    row->addWidget(new OverlayShortcutLabel({QCoreApplication::translate("ExpandedCard", "Esc Cancel")}, m_editRow), 0, Qt::AlignVCenter);
    m_editor->show();
    m_editRow->show();
}

void ExpandedItemCard::stopEditing()
{
    // The keyboard in the editor or its buttons comes back to the card; first, so that hiding them
    // does not pass it on to Save and then out of the card.
    const QWidget *focus = QApplication::focusWidget();
    if (focus && (focus == m_editor || m_editor->isAncestorOf(focus) || m_editRow->isAncestorOf(focus)))
        KeyboardNavigation::focusByKeyboard(this);
    // The editor may be the one reporting the end (its Escape or Return): it goes once that is over.
    for (QWidget *part : {static_cast<QWidget *>(m_editor), m_editRow}) {
        part->hide();
        part->deleteLater();
    }
    m_editor = nullptr;
    m_editRow = nullptr;
    m_save = nullptr;
    m_cancel = nullptr;
    m_editText.clear();
}

void ExpandedItemCard::commitEdit()
{
    if (!m_callbacks.onUpdate)
        return;
    // The controller trims; the text goes as it was typed.
    if (m_callbacks.onUpdate(m_editText))
        m_editText.clear();
}

int ExpandedItemCard::editingBodyHeight(int width) const
{
    if (!m_editor)
        return 0;
    Q_UNUSED(width);
    return m_editor->wantedHeight() + int(Card::spacing) + m_editRow->sizeHint().height();
}

void ExpandedItemCard::placeEditor()
{
    if (!m_editor)
        return;
    const ExpandedItemCardLayout &layout = cardLayout();
    const int left = int(Card::padding);
    const int inner = std::max(1, width() - 2 * left);
    const int editorHeight = m_editor->wantedHeight();
    m_editor->setGeometry(left, int(layout.bodyTop), inner, editorHeight);
    m_editRow->setGeometry(left, int(layout.bodyTop) + editorHeight + int(Card::spacing), inner,
                           m_editRow->sizeHint().height());
}

// --- Size ---

QSize ExpandedItemCard::sizeHint() const
{
    const int width = std::max(this->width(), 320);
    return {width, heightForWidth(width)};
}

QSize ExpandedItemCard::minimumSizeHint() const
{
    return {0, heightForWidth(std::max(width(), 320))};
}

int ExpandedItemCard::heightForWidth(int width) const
{
    const ExpandedItemCardLayout &layout = layoutFor(width);
    if (!m_editor)
        return int(layout.height);
    return int(std::ceil(layout.bodyTop + editingBodyHeight(width) + Card::padding));
}

void ExpandedItemCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeEditor();
}

// --- Drawing ---

void ExpandedItemCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const NoteRecord &item = m_props.item;
    const double opacity = item.completed ? Card::completedOpacity : 1.0;
    painter.setOpacity(opacity);
    const QRectF bounds = rect();
    Painting::fillRounded(painter, bounds, Card::cornerRadius, QColor(Card::fill));
    Painting::strokeRounded(painter, bounds, Card::cornerRadius, QColor(Card::stroke));
    if (KeyboardNavigation::ringsHere(this)) {
        painter.setOpacity(1);
        KeyboardNavigation::paintRingInside(painter, bounds, Card::cornerRadius);
        painter.setOpacity(opacity);
    }

    const ExpandedItemCardLayout &layout = cardLayout();
    // Right to left, the card is mirrored whole: icon at the right, text set from its right edge.
    const Mirror mirror(layoutDirection() == Qt::RightToLeft, width());
    const auto pressedOpacity = [&](const Target &target) {
        painter.setOpacity(opacity * (m_pressed == target ? Card::pressedOpacity : 1.0));
    };
    pressedOpacity({Target::Kind::icon});
    OverlayItemIcon::paint(painter, mirror.place(layout.icon), item, m_props.attachment, false, m_images);
    painter.setOpacity(opacity);
    mirror.paintText(painter, layout.kind, layout.kindAt, Theme::secondaryText);
    if (layout.pin)
        Symbols::paint(painter, mirror.place(*layout.pin), SymbolName::pinFill, Theme::secondaryText);
    mirror.paintText(painter, layout.age, layout.ageAt, Theme::secondaryText);
    if (m_editor)
        return;

    pressedOpacity({Target::Kind::content});
    if (layout.thumbnail)
        MediaThumbnailView::paint(painter, mirror.place(*layout.thumbnail),
                                  {m_props.attachment, std::nullopt, Card::thumbnailSize, Card::thumbnailRadius},
                                  m_images);
    if (layout.favicon)
        ContextIconView::paint(
            painter, mirror.place(*layout.favicon),
            LinkFaviconView::iconProps({item.domain, item.faviconPath, Card::faviconSize, Card::faviconRadius}, m_images),
            true);
    mirror.paintText(painter, layout.primary, layout.primaryAt, item.completed ? Theme::secondaryText : Theme::primaryText);
    if (layout.secondary)
        mirror.paintText(painter, *layout.secondary, layout.secondaryAt, Theme::secondaryText);

    for (qsizetype index = 0; index < layout.buttons.size(); ++index) {
        const ExpandedItemCardLayout::Button &button = layout.buttons[index];
        pressedOpacity({Target::Kind::button, index});
        const double textTop = button.frame.top() + (button.frame.height() - button.text.height) / 2;
        mirror.paintText(painter, button.text, QPointF(button.frame.left(), textTop),
                         button.button.accent ? Theme::systemBlue : Theme::secondaryText);
    }
    pressedOpacity({Target::Kind::more});
    const double side = Card::moreSymbolSide;
    Symbols::paint(painter,
                   mirror.place(QRectF(layout.more.center().x() - side / 2, layout.more.center().y() - side / 2, side, side)),
                   SymbolName::ellipsis, Theme::secondaryText);
}

// --- Clicks ---

ExpandedItemCard::Target ExpandedItemCard::targetAt(const QPointF &drawnAt) const
{
    const ExpandedItemCardLayout &layout = cardLayout();
    // The layout is worked out left to right; a mirrored card is hit where it is drawn.
    const QPointF point = layoutDirection() == Qt::RightToLeft ? QPointF(width() - drawnAt.x(), drawnAt.y()) : drawnAt;
    if (layout.icon.contains(point))
        return {Target::Kind::icon};
    if (m_editor)
        return {};
    if (layout.content.contains(point))
        return {Target::Kind::content};
    for (qsizetype index = 0; index < layout.buttons.size(); ++index) {
        if (layout.buttons[index].frame.contains(point))
            return {Target::Kind::button, index};
    }
    if (layout.more.contains(point))
        return {Target::Kind::more};
    return {};
}

void ExpandedItemCard::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton ? targetAt(event->position()) : Target{};
    event->accept();
    update();
}

void ExpandedItemCard::mouseReleaseEvent(QMouseEvent *event)
{
    const Target pressed = std::exchange(m_pressed, Target{});
    update();
    event->accept();
    if (pressed.kind != Target::Kind::none && targetAt(event->position()) == pressed)
        run(pressed);
}

void ExpandedItemCard::run(const Target &target)
{
    const NoteType type = m_props.item.type;
    switch (target.kind) {
    case Target::Kind::none: return;
    case Target::Kind::icon:
        // A task's icon is its check box.
        runAction(type == NoteType::task ? Action::toggleTask : Action::edit);
        return;
    case Target::Kind::content:
        if (type == NoteType::media)
            runAction(Action::preview);
        else if (type == NoteType::link)
            runAction(Action::openLink);
        else
            runAction(Action::edit);
        return;
    case Target::Kind::button: {
        const ExpandedItemCardLayout &layout = cardLayout();
        if (target.index >= 0 && target.index < layout.buttons.size())
            runAction(layout.buttons[target.index].button.action);
        return;
    }
    case Target::Kind::more: openMoreMenu(); return;
    }
}

void ExpandedItemCard::runAction(Action action)
{
    const std::function<void()> *callback = nullptr;
    switch (action) {
    case Action::openLink: callback = &m_callbacks.onOpenLink; break;
    case Action::copyLink: callback = &m_callbacks.onCopyLink; break;
    case Action::toggleTask: callback = &m_callbacks.onToggleTask; break;
    case Action::preview: callback = &m_callbacks.onOpenMediaPreview; break;
    case Action::copyImage: callback = &m_callbacks.onCopyMedia; break;
    case Action::reveal: callback = &m_callbacks.onRevealMedia; break;
    case Action::edit: callback = &m_callbacks.onSelect; break;
    case Action::togglePin: callback = &m_callbacks.onTogglePin; break;
    }
    if (callback && *callback)
        (*callback)();
}

QMenu *ExpandedItemCard::buildMoreMenu(QWidget *parent) const
{
    auto *menu = new QMenu(parent);
    MenuStyle::apply(*menu);
    const auto add = [menu](const QString &title, const std::function<void()> &action) {
        menu->addAction(title, menu, [action] {
            if (action)
                action();
        });
    };
    add(QCoreApplication::translate("ExpandedCard", "Archive"), m_callbacks.onArchive);
    add(QCoreApplication::translate("ExpandedCard", "Delete"), m_callbacks.onDelete);
    // Delete on the focused card does the same (after asking); shown, not bound.
    QAction *remove = menu->actions().constLast();
    remove->setShortcut(QKeySequence(Qt::Key_Delete));
    remove->setShortcutContext(Qt::WidgetShortcut);
    return menu;
}

QMenu *ExpandedItemCard::buildKeyboardMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    MenuStyle::apply(*menu);
    const NoteType type = m_props.item.type;
    // The main action is Return's, a task's check is Space's; the menu says so.
    const Action returnAction = type == NoteType::media ? Action::preview
        : type == NoteType::link                        ? Action::openLink
                                                        : Action::edit;
    for (const ExpandedItemCardText::ActionButton &button : ExpandedItemCardText::actionButtons(m_props.item)) {
        QAction *entry = menu->addAction(button.title, menu, [card = QPointer<ExpandedItemCard>(this),
                                                                action = button.action] {
            if (card)
                card->runAction(action);
        });
        if (button.action == returnAction)
            entry->setShortcut(QKeySequence(Qt::Key_Return));
        else if (button.action == Action::toggleTask)
            entry->setShortcut(QKeySequence(Qt::Key_Space));
    }
    menu->addSeparator();
    menu->addAction(QCoreApplication::translate("ExpandedCard", "Archive"), menu, [archive = m_callbacks.onArchive] {
        if (archive)
            archive();
    });
    QAction *remove = menu->addAction(QCoreApplication::translate("ExpandedCard", "Delete"), menu,
                                      [card = QPointer<ExpandedItemCard>(this)] {
                                          if (card)
                                              card->askToDelete();
                                      });
    remove->setShortcut(QKeySequence(Qt::Key_Delete));
    // Shown, not bound: the card takes the keys itself.
    for (QAction *action : menu->actions())
        action->setShortcutContext(Qt::WidgetShortcut);
    return menu;
}

void ExpandedItemCard::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (m_editor || modifiers != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: run({Target::Kind::content}); break;
    case Qt::Key_Space: run({Target::Kind::icon}); break;
    case Qt::Key_Delete: askToDelete(); break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void ExpandedItemCard::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_editor)
        return;
    QMenu *menu = buildKeyboardMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard
        ? mapToGlobal(cardLayout().content.bottomLeft().toPoint())
        : event->globalPos();
    menu->popup(at);
    if (event->reason() == QContextMenuEvent::Keyboard)
        MenuStyle::openOnFirstEntry(*menu);
    event->accept();
}

void ExpandedItemCard::askToDelete()
{
    const QString question = ItemRowText::deleteQuestion(m_props.item.type);
    ConfirmationSheet::ask(window(), {question, QCoreApplication::translate("ExpandedCard", "It cannot be brought back."),
                                      QCoreApplication::translate("ExpandedCard", "Delete")},
                           [card = QPointer<ExpandedItemCard>(this)](bool remove) {
                               if (remove && card && card->m_callbacks.onDelete)
                                   card->m_callbacks.onDelete();
                           });
}

void ExpandedItemCard::openMoreMenu()
{
    QMenu *menu = buildMoreMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QRectF more = Mirror(isRightToLeft(), width()).place(cardLayout().more);
    menu->popup(MenuStyle::placeUnder(*menu, *this, more.left(), more.right(), more.bottom()));
}

} // namespace tallowmark

#include "moc_ExpandedItemCard.cpp"
