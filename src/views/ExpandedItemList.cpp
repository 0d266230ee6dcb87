#include "views/ExpandedItemList.h"

#include "views/AccessibleControls.h"
#include "views/ExpandedItemCard.h"
#include "views/OptionalCall.h"
#include "views/OverlaySavingContextView.h"
#include "views/KeyboardNavigation.h"
#include "views/RowListKeys.h"
#include "views/ScrollBarStyle.h"
#include "views/TextLabel.h"
#include "views/Theme.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QScrollBar>

namespace tallowmark {

namespace {

namespace View = Theme::ExpandedView;

TextLabel::Props sectionTitle(const QString &title)
{
    return {QCoreApplication::translate("ExpandedCard", title.toUtf8().constData()).toUpper(), Theme::font(View::sectionTitleFontSize, QFont::DemiBold), Theme::secondaryText, 1};
}

} // namespace

ExpandedItemList::ExpandedItemList(ImageCache &images, Props props, Callbacks callbacks, QWidget *parent)
    : QScrollArea(parent)
    , m_images(images)
    , m_callbacks(std::move(callbacks))
    , m_content(new QWidget)
{
    setAccessibleName(QCoreApplication::translate("ExpandedCard", "Items"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ScrollBarStyle::apply(*this);
    setWidgetResizable(false);
    QPalette clear = palette();
    clear.setColor(QPalette::Window, Qt::transparent);
    clear.setColor(QPalette::Base, Qt::transparent);
    setPalette(clear);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    m_content->setAttribute(Qt::WA_TranslucentBackground);
    m_content->installEventFilter(this);
    setWidget(m_content);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_keys = new RowListKeys(*this, [this] {
        QList<QWidget *> rows;
        for (ExpandedItemCard *card : cards())
            rows.append(card);
        return rows;
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value >= verticalScrollBar()->maximum() - viewport()->height())
            makeNextPage();
        askForMoreWhenAPartialSectionEndsInView();
    });
    apply(std::move(props));
}

ExpandedItemList::~ExpandedItemList() = default;

QString ExpandedItemList::keyOf(const Entry &entry) const
{
    const ExpandedSection &section = m_props.content.sections[entry.section];
    if (entry.item < 0)
        return QStringLiteral("title\n") + section.title;
    return section.title + QLatin1Char('\n') + section.items[entry.item].id;
}

const NoteRecord &ExpandedItemList::itemOf(const Entry &entry) const
{
    return m_props.content.sections[entry.section].items[entry.item];
}

void ExpandedItemList::apply(Props props)
{
    m_props = std::move(props);
    m_askedForMore = false;
    m_now = m_props.now.isValid() ? m_props.now : QDateTime::currentDateTimeUtc();
    m_entries.clear();
    for (qsizetype section = 0; section < m_props.content.sections.size(); ++section) {
        m_entries.append({section, -1});
        for (qsizetype item = 0; item < m_props.content.sections[section].items.size(); ++item)
            m_entries.append({section, item});
    }

    // What was made stays made (the user may have scrolled far); at least the first page is.
    const qsizetype target = std::min(m_entries.size(), std::max(pageSize, m_made));
    QHash<QString, QWidget *> previous = std::exchange(m_widgetsByKey, {});
    m_widgets.clear();
    m_made = 0;
    m_placing = true;
    m_building = true;
    for (qsizetype index = 0; index < target; ++index) {
        const Entry &entry = m_entries[index];
        const QString key = keyOf(entry);
        QWidget *widget = previous.take(key);
        if (!widget)
            widget = makeWidget(entry);
        refreshWidget(widget, entry);
        m_widgets.append(widget);
        m_widgetsByKey.insert(key, widget);
    }
    m_made = target;
    // A focused card that goes hands the focus on first: to the same item in its new section (a task
    // done moves to another), else to its neighbour.
    const auto focusedGone = std::find_if(previous.begin(), previous.end(), [](const QWidget *gone) { return gone->hasFocus(); });
    ExpandedItemCard *sameItem = nullptr;
    if (auto *card = focusedGone != previous.end() ? qobject_cast<ExpandedItemCard *>(*focusedGone) : nullptr) {
        for (ExpandedItemCard *each : cards()) {
            if (each->props().item.id == card->props().item.id)
                sameItem = each;
        }
    }
    if (sameItem) {
        const bool ringed = KeyboardNavigation::focusRingTarget() == *focusedGone;
        m_keys->refresh();
        if (ringed)
            KeyboardNavigation::focusByKeyboard(sameItem);
        else
            sameItem->setFocus(Qt::OtherFocusReason);
    } else {
        m_keys->moveFocusOffGoingRows(previous.values());
    }
    // A card may be the one reporting the change (its editor's Return): it goes once that is over.
    for (QWidget *gone : std::as_const(previous)) {
        gone->hide();
        gone->deleteLater();
    }
    m_building = false;
    m_placing = false;
    refreshEmptyState();
    placeWidgets();
    fillViewport();
    m_keys->refresh();
}

void ExpandedItemList::setFocusWhenEmpty(QWidget *fallback)
{
    m_keys->setFallback(fallback);
}

QWidget *ExpandedItemList::makeWidget(const Entry &entry)
{
    if (entry.item < 0) {
        auto *title = new TextLabel(sectionTitle(m_props.content.sections[entry.section].title), m_content);
        AccessibleControls::markHeading(title);
        title->show();
        return title;
    }
    auto *card = new ExpandedItemCard(m_images, {itemOf(entry), std::nullopt, false, m_now}, {}, m_content);
    const auto with = [this, card](std::function<void(const NoteRecord &)> Callbacks::*member) {
        return [this, card, member] { call(m_callbacks.*member, card->props().item); };
    };
    card->setCallbacks({with(&Callbacks::onSelectItem),
                        [this, card](const QString &text) {
                            return m_callbacks.onUpdateItem && m_callbacks.onUpdateItem(card->props().item, text);
                        },
                        [this] { call(m_callbacks.onCancelEditing); }, with(&Callbacks::onToggleTask),
                        with(&Callbacks::onTogglePin), with(&Callbacks::onArchive), with(&Callbacks::onDelete),
                        with(&Callbacks::onOpenLink), with(&Callbacks::onCopyLink),
                        with(&Callbacks::onOpenMediaPreview), with(&Callbacks::onCopyMedia),
                        with(&Callbacks::onRevealMedia)});
    card->show();
    return card;
}

void ExpandedItemList::refreshWidget(QWidget *widget, const Entry &entry)
{
    if (entry.item < 0)
        return;
    const NoteRecord &item = itemOf(entry);
    const auto attachment = m_props.mediaAttachmentsByNoteID.constFind(item.id);
    static_cast<ExpandedItemCard *>(widget)->apply(
        {item,
         attachment == m_props.mediaAttachmentsByNoteID.constEnd() ? std::nullopt : std::optional(*attachment),
         m_props.activeEditingItemID == item.id, m_now});
}

void ExpandedItemList::makeUpTo(qsizetype count)
{
    count = std::min(count, m_entries.size());
    if (m_building || count <= m_made)
        return;
    m_placing = true;
    m_building = true;
    for (qsizetype index = m_made; index < count; ++index) {
        const Entry &entry = m_entries[index];
        QWidget *widget = makeWidget(entry);
        refreshWidget(widget, entry);
        m_widgets.append(widget);
        m_widgetsByKey.insert(keyOf(entry), widget);
    }
    m_made = count;
    m_building = false;
    m_placing = false;
    placeWidgets();
    m_keys->refresh();
}

void ExpandedItemList::makeNextPage()
{
    makeUpTo(m_made + pageSize);
}

// Until the cards fill the visible area and a page more, the next page is made.
void ExpandedItemList::fillViewport()
{
    while (m_made < m_entries.size()
           && m_content->height() < verticalScrollBar()->value() + 2 * viewport()->height())
        makeNextPage();
}

// Once per reload at most, so one scroll asks for one more page.
void ExpandedItemList::askForMoreWhenAPartialSectionEndsInView()
{
    if (m_askedForMore || m_props.partialSections.isEmpty() || !m_callbacks.onLoadMore)
        return;
    const int visibleBottom = verticalScrollBar()->value() + viewport()->height();
    for (qsizetype index = 0; index < m_made; ++index) {
        const Entry &entry = m_entries[index];
        const ExpandedSection &section = m_props.content.sections[entry.section];
        const bool lastCard = entry.item >= 0 && entry.item == section.items.size() - 1;
        if (lastCard && m_props.partialSections.contains(section.title)
            && m_widgets[index]->geometry().top() < visibleBottom + viewport()->height()) {
            m_askedForMore = true;
            // After this scroll step: the reload replaces what is being scrolled.
            QMetaObject::invokeMethod(this, [this] { call(m_callbacks.onLoadMore); }, Qt::QueuedConnection);
            return;
        }
    }
}

void ExpandedItemList::refreshEmptyState()
{
    const auto &empty = m_props.content.emptyState;
    if (!empty) {
        if (m_emptyState)
            m_emptyState->hide();
        return;
    }
    if (!m_emptyState) {
        auto *card = new OverlaySurfaceCard(m_content);
        m_emptyTitle = new TextLabel({}, card);
        m_emptySubtitle = new TextLabel({}, card);
        card->addContent(m_emptyTitle);
        card->addContent(m_emptySubtitle);
        m_emptyState = card;
    }
    m_emptyTitle->apply({empty->first, Theme::font(View::emptyTitleFontSize, QFont::DemiBold), Theme::primaryText, 1});
    m_emptySubtitle->apply(
        {empty->second, Theme::font(View::emptySubtitleFontSize, QFont::Medium), Theme::secondaryText, 0});
    m_emptyState->show();
}

void ExpandedItemList::placeWidgets()
{
    const int width = std::max(1, viewport()->width() - int(View::listTrailingPadding));
    m_placing = true;
    int y = 0;
    bool afterCard = false;
    for (qsizetype index = 0; index < m_made; ++index) {
        QWidget *widget = m_widgets[index];
        if (m_entries[index].item < 0) {
            if (index > 0)
                y += int(View::listSpacing);
            const int height = widget->sizeHint().height();
            const int padding = int(View::sectionTitlePaddingX);
            widget->setGeometry(padding, y, width - 2 * padding, height);
            y += height + int(View::sectionSpacing);
            afterCard = false;
        } else {
            if (afterCard)
                y += int(View::cardSpacing);
            const int height = widget->heightForWidth(width);
            widget->setGeometry(0, y, width, height);
            y += height;
            afterCard = true;
        }
    }
    if (m_emptyState && m_emptyState->isVisibleTo(m_content)) {
        const int height = m_emptyState->layout()->heightForWidth(width);
        m_emptyState->setGeometry(0, 0, width, height > 0 ? height : m_emptyState->sizeHint().height());
        y = m_emptyState->height();
    }
    m_content->resize(viewport()->width(), y);
    m_placing = false;
}

void ExpandedItemList::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    placeWidgets();
    fillViewport();
}

// A card that changes its height (an editor opening or growing) asks its parent for a new layout.
bool ExpandedItemList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content && event->type() == QEvent::LayoutRequest && !m_placing)
        placeWidgets();
    return QScrollArea::eventFilter(watched, event);
}

QList<ExpandedItemCard *> ExpandedItemList::cards() const
{
    QList<ExpandedItemCard *> result;
    for (qsizetype index = 0; index < m_made; ++index) {
        if (m_entries[index].item >= 0)
            result.append(static_cast<ExpandedItemCard *>(m_widgets[index]));
    }
    return result;
}

QStringList ExpandedItemList::sectionTitles() const
{
    QStringList result;
    for (const ExpandedSection &section : m_props.content.sections)
        result.append(section.title);
    return result;
}

std::optional<QString> ExpandedItemList::emptyStateTitle() const
{
    if (!m_props.content.emptyState)
        return std::nullopt;
    return m_props.content.emptyState->first;
}

} // namespace tallowmark

#include "moc_ExpandedItemList.cpp"
