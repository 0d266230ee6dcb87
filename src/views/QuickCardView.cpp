#include "views/QuickCardView.h"

#include "views/CapsuleButton.h"
#include "views/CardComposer.h"
#include "views/ContextHeaderIcon.h"
#include "views/ContextIconView.h"
#include "views/HeaderButtons.h"
#include "views/ImageCache.h"
#include "views/OptionalCall.h"
#include "views/OverlayContextDetails.h"
#include "views/OverlayComposerField.h"
#include "views/OverlayItemRow.h"
#include "views/OverlaySavingContextView.h"
#include "views/Painting.h"
#include "views/QuickCardEmptyState.h"
#include "views/RowListKeys.h"
#include "views/ScrollBarStyle.h"
#include "views/QuickCardSegmentedControl.h"
#include "views/StatusLine.h"
#include "views/Symbols.h"
#include "views/TextLabel.h"
#include "views/Theme.h"
#include "views/Translated.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace tallowmark {

namespace {

namespace Card = Theme::QuickCard;

CapsuleButton::Style showAllStyle()
{
    return {Card::showAllFontSize,
            QFont::DemiBold,
            QuickCardActionStyle::accent,
            QuickCardActionStyle::pillBackground,
            QuickCardActionStyle::pillBorder,
            Card::showAllPaddingX,
            Card::showAllPaddingY};
}

} // namespace

QuickCardView::QuickCardView(ImageCache &images, Props props, Callbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_images(images)
    , m_props(std::move(props))
    , m_callbacks(std::move(callbacks))
{
    setAttribute(Qt::WA_TranslucentBackground);
    build();
    refresh();
}

QuickCardView::~QuickCardView() = default;

double QuickCardView::listHeightCap(double cardHeight)
{
    return std::min(std::max(cardHeight - Card::listHeightReserve, Card::listMinimumCap), Card::listMaximumCap);
}

void QuickCardView::build()
{
    // The content lies in a box of its own, as tall as the card or as its content needs: what does
    // not fit is cut off at the bottom instead of being squeezed over the parts above it.
    m_content = new QWidget(this);
    m_content->setAttribute(Qt::WA_TranslucentBackground);
    m_content->installEventFilter(this);
    QWidget *const parent = m_content;
    auto *root = new QVBoxLayout(m_content);
    root->setContentsMargins(int(Card::paddingLeft), int(Card::paddingTop), int(Card::paddingRight),
                             int(Card::paddingBottom));
    root->setSpacing(0);

    // Header.
    auto *header = new QHBoxLayout;
    header->setSpacing(int(Card::headerSpacing));
    m_contextIcon = new ContextIconView({}, parent);
    m_details = new OverlayContextDetails({}, {[this](const ContextLayerOption &option) {
                                              call(m_callbacks.onSwitchToLayer, option);
                                          }},
                                          parent);
    m_options = new OverlayCardOptionsMenu({}, {}, parent);
    m_options->setCallbacks({[this] { call(m_callbacks.onExpand); }, [this] { call(m_callbacks.onSearch); },
                             [this] { call(m_callbacks.onOpenDashboard); },
                             [this] { call(m_callbacks.onSaveCurrentPage); },
                             [this] { call(m_callbacks.onCopyContextKey); },
                             [this] { call(m_callbacks.onShowSettings); }, [this] { call(m_callbacks.onClearInput); },
                             [this] { return m_callbacks.isVerboseLoggingEnabled && m_callbacks.isVerboseLoggingEnabled(); }});
    m_close = new OverlayActionButton({QString(SymbolName::xmark.toString()), true}, {[this] { call(m_callbacks.onClose); }},
                                      parent);
    header->addWidget(m_contextIcon, 0, Qt::AlignVCenter);
    header->addWidget(m_details, 1, Qt::AlignVCenter);
    header->addSpacing(int(Card::headerMinimumGap - Card::headerSpacing));
    header->addWidget(m_options, 0, Qt::AlignVCenter);
    header->addWidget(m_close, 0, Qt::AlignVCenter);
    root->addLayout(header);
    // Hidden, the notice takes no room: the card looks as it always does unless there is something to say.
    m_frontmostNoticeBox = new QWidget(parent);
    auto *noticeBox = new QVBoxLayout(m_frontmostNoticeBox);
    noticeBox->setContentsMargins(0, int(Card::noticeTop), 0, 0);
    m_frontmostNotice = new TextLabel({}, m_frontmostNoticeBox);
    noticeBox->addWidget(m_frontmostNotice);
    m_frontmostNoticeBox->setVisible(false);
    root->addWidget(m_frontmostNoticeBox);

    // Composer, then the status line.
    root->addSpacing(int(Card::composerTop));
    m_composer = new CardComposer(
        m_images, {m_props.draftNote, translated("QuickCard", m_props.placeholder), Card::composerMinHeight, Card::composerMaxHeight,
                   m_props.inputFocusRequest, m_props.pendingMedia},
        {[this](const QString &text) { call(m_callbacks.onDraftNoteChange, text); },
         [this] { call(m_callbacks.onSave); }, [this] { call(m_callbacks.onSaveTask); },
         [this](const ClipboardImagePayload &payload) { call(m_callbacks.onPasteImage, payload); },
         [this] { call(m_callbacks.onCancelPendingMedia); }, [this] { call(m_callbacks.onPasteTooLong); },
         [this] { call(m_callbacks.onPasteImageTooLarge); },
         [this](bool receiving) { call(m_callbacks.onReceivingPastedImage, receiving); }},
        parent);
    root->addWidget(m_composer);
    m_status = new StatusLine({std::nullopt, Card::savedStatus}, parent);
    root->addWidget(m_status);
    CapsuleButton::Props recover;
    recover.text = QCoreApplication::translate("QuickCard", "Recover");
    recover.style = showAllStyle();
    m_recoverStore = new CapsuleButton(recover, {[this] { call(m_callbacks.onRecoverStore); }}, parent);
    m_recoverStore->setVisible(false);
    root->addWidget(m_recoverStore, 0, Qt::AlignRight);

    // Tabs with "Show all", then the list or the empty state.
    root->addSpacing(int(Card::sectionTop));
    auto *tabRow = new QHBoxLayout;
    tabRow->setSpacing(int(Card::tabRowSpacing));
    m_tabs = new QuickCardSegmentedControl({}, {[this](QuickCardTab tab) { call(m_callbacks.onSelectTab, tab); }}, parent);
    CapsuleButton::Props showAll;
    showAll.text = QCoreApplication::translate("QuickCard", "Show all");
    showAll.style = showAllStyle();
    m_showAll = new CapsuleButton(showAll, {[this] { call(m_callbacks.onExpand); }}, parent);
    tabRow->addWidget(m_tabs, 0, Qt::AlignVCenter);
    tabRow->addStretch(1);
    tabRow->addSpacing(int(Card::tabRowMinimumGap - Card::tabRowSpacing));
    tabRow->addWidget(m_showAll, 0, Qt::AlignVCenter);
    root->addLayout(tabRow);
    root->addSpacing(int(Card::sectionSpacing));

    m_emptyState = new QuickCardEmptyState({}, parent);
    m_emptyState->setContentsMargins(0, 0, 0, 0);
    auto *emptyBox = new QVBoxLayout;
    emptyBox->setContentsMargins(0, int(Card::emptyStateExtraTop), 0, 0);
    emptyBox->addWidget(m_emptyState);
    root->addLayout(emptyBox);

    m_list = new QScrollArea(parent);
    m_list->setAccessibleName(QCoreApplication::translate("QuickCard", "Items"));
    m_list->setMinimumHeight(0);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A list longer than its room shows a thin bar at its edge, so the cut row is no surprise.
    ScrollBarStyle::overlay(*m_list);
    m_list->setWidgetResizable(true);
    // The list draws nothing of its own: the card's surface shows between and below the rows.
    QPalette clear = m_list->palette();
    clear.setColor(QPalette::Window, Qt::transparent);
    clear.setColor(QPalette::Base, Qt::transparent);
    m_list->setPalette(clear);
    m_list->setAutoFillBackground(false);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_listContent = new QWidget;
    m_listContent->setAutoFillBackground(false);
    // Laid out, resized or shown: which rows lie in view is judged again.
    m_listContent->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, &QuickCardView::showRowsInView);
    m_rowLayout = new QVBoxLayout(m_listContent);
    m_rowLayout->setContentsMargins(0, int(Card::listPadding), 0, int(Card::listPadding));
    m_rowLayout->setSpacing(int(Card::listRowSpacing));
    m_rowLayout->addStretch(1);
    m_list->setWidget(m_listContent);
    m_rowKeys = new RowListKeys(*m_list, [this] {
        QList<QWidget *> rows;
        for (OverlayItemRow *row : std::as_const(m_rowOrder))
            rows.append(row);
        return rows;
    });
    m_rowKeys->setFallback(m_composer->composer());
    root->addWidget(m_list, 1);

    // Where new items go, at the card's foot: room the list leaves (a pasted image waiting on an
    // empty tab, where the card is tall for the image) lies above this line, never under it.
    root->addStretch(0);
    root->addSpacing(int(Card::savingLineTop));
    m_savingLine = new OverlaySavingContextView({}, {[this] { call(m_callbacks.onSwitchToCurrentContext); }}, parent);
    root->addWidget(m_savingLine);
}

void QuickCardView::apply(Props props)
{
    m_props = std::move(props);
    refresh();
}

OverlayComposerField *QuickCardView::composer() const
{
    return m_composer->composer();
}

MediaComposerView *QuickCardView::mediaComposer() const
{
    return m_composer->mediaComposer();
}

void QuickCardView::refresh()
{
    const Props &p = m_props;
    setFixedSize(p.cardSize);
    placeContent();

    m_contextIcon->apply({headerIcon(p.context), p.context.displayTitle, contextIconKind(p.context.contextType),
                          Card::contextIconSize});
    m_details->apply({p.context.displayTitle, p.context.displaySubtitle, p.contextPillText, false, true,
                      p.hasMultipleContextLayers, p.alternateContextLayer, p.contextLayerOptions});
    m_options->apply({p.pendingMedia.has_value() || !p.draftNote.isEmpty(), p.canSaveCurrentPage});
    m_frontmostNoticeBox->setVisible(p.frontmostNotice.has_value());
    m_frontmostNotice->apply({translated("QuickCard", p.frontmostNotice.value_or(QString())), Theme::font(Card::noticeFontSize),
                              Card::noticeColor, 2});

    m_composer->apply({p.draftNote, translated("QuickCard", p.placeholder), Card::composerMinHeight, Card::composerMaxHeight,
                       p.inputFocusRequest, p.pendingMedia});

    // The store's failure takes the status line's place while it is set.
    if (p.storageErrorMessage)
        m_status->apply({translated("QuickCard", p.storageErrorMessage), Card::storageErrorColor});
    else
        m_status->apply({translated("QuickCard", p.saveStatusMessage), p.saveStatusColor});
    m_recoverStore->setVisible(p.offersStoreRecovery && p.storageErrorMessage.has_value());

    m_tabs->apply({p.selectedTab, true});
    // Rows first: a focused row that goes hands the focus on before the list may hide.
    refreshRows();
    const bool empty = p.recentItems.isEmpty();
    // Also while an image waits in the composer: the card keeps its height then, and a tab with
    // nothing in it says so rather than leaving a hollow under the composer.
    m_emptyState->setVisible(empty && !p.listsUnreadable);
    m_list->setVisible(!empty);
    if (empty)
        m_emptyState->apply({p.selectedTab});
    m_list->setMaximumHeight(int(listHeightCap(p.cardSize.height())));

    m_savingLine->apply({p.savingContextTitle, p.switchContext, p.canSwitchToCurrentContext, true});
}

OverlayItemRow *QuickCardView::makeRow(const NoteRecord &item)
{
    auto *row = new OverlayItemRow(m_images, {item, std::nullopt, {}}, {}, m_listContent);
    // A row out of view is hidden (each row shown costs the card's opening a posted event), but
    // keeps its room, so the list scrolls as far as before.
    QSizePolicy policy = row->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    row->setSizePolicy(policy);
    const auto with = [this, row](std::function<void(const NoteRecord &)> Callbacks::*member) {
        return [this, row, member] { call(m_callbacks.*member, row->props().item); };
    };
    row->setCallbacks({with(&Callbacks::onSelectItem), with(&Callbacks::onToggleTask), with(&Callbacks::onTogglePin),
                       with(&Callbacks::onArchive), with(&Callbacks::onOpenLink), with(&Callbacks::onCopyLink),
                       with(&Callbacks::onCopyText), with(&Callbacks::onOpenMediaPreview),
                       with(&Callbacks::onOpenMediaInExpanded), with(&Callbacks::onCopyMedia),
                       with(&Callbacks::onRevealMedia)});
    return row;
}

void QuickCardView::refreshRows()
{
    const QDateTime now = m_props.now.isValid() ? m_props.now : QDateTime::currentDateTimeUtc();
    QHash<QString, OverlayItemRow *> previous = std::exchange(m_rowsById, {});
    QList<OverlayItemRow *> order;
    order.reserve(m_props.recentItems.size());
    for (const NoteRecord &item : m_props.recentItems) {
        OverlayItemRow *row = previous.take(item.id);
        if (!row)
            row = makeRow(item);
        const auto attachment = m_props.mediaAttachmentsByNoteID.constFind(item.id);
        row->apply({item,
                    attachment == m_props.mediaAttachmentsByNoteID.constEnd() ? std::nullopt
                                                                               : std::optional(*attachment),
                    now});
        m_rowsById.insert(item.id, row);
        order.append(row);
    }
    if (order != m_rowOrder) {
        for (OverlayItemRow *row : std::as_const(order))
            m_rowLayout->removeWidget(row);
        for (qsizetype index = 0; index < order.size(); ++index)
            m_rowLayout->insertWidget(int(index), order[index]);
        m_rowOrder = std::move(order);
    }
    // A focused row that goes (archived, or no longer in this tab) hands the focus on first.
    QList<QWidget *> going;
    for (OverlayItemRow *gone : std::as_const(previous))
        going.append(gone);
    m_rowKeys->moveFocusOffGoingRows(going);
    for (OverlayItemRow *gone : std::as_const(previous))
        delete gone;
    m_rowKeys->refresh();
    showRowsInView();
}

void QuickCardView::showRowsInView()
{
    // Hidden, the rows are judged as the list is shown again, once laid out.
    if (!m_listContent->isVisible())
        return;
    const QRect view(-m_listContent->pos(), m_list->viewport()->size());
    for (OverlayItemRow *row : std::as_const(m_rowOrder)) {
        // The row the keyboard is on, or enters the list at, stays shown: a hidden row takes no focus.
        const bool wanted = row->geometry().intersects(view) || row->hasFocus() || row->focusPolicy() != Qt::NoFocus;
        if (row->isHidden() == wanted)
            row->setVisible(wanted);
    }
}

void QuickCardView::placeContent()
{
    const int needed = m_content->layout()->minimumSize().height();
    m_content->setGeometry(0, 0, width(), std::max(height(), needed));
}

void QuickCardView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeContent();
}

bool QuickCardView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content && event->type() == QEvent::LayoutRequest)
        QMetaObject::invokeMethod(this, &QuickCardView::placeContent, Qt::QueuedConnection);
    // A widget's layout has placed its children before the widget's filters see the event.
    const QEvent::Type type = event->type();
    if (m_listContent && m_list
        && ((watched == m_listContent && (type == QEvent::LayoutRequest || type == QEvent::Resize || type == QEvent::Show))
            || (watched == m_list->viewport() && type == QEvent::Resize)))
        showRowsInView();
    return QWidget::eventFilter(watched, event);
}

void QuickCardView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    QLinearGradient outline(bounds.topLeft(), bounds.bottomRight());
    outline.setColorAt(0, Card::outlineGradientStart);
    outline.setColorAt(0.5, Card::outlineGradientMiddle);
    outline.setColorAt(1, Card::outlineGradientEnd);
    Painting::paintCachedLayers(
        painter, bounds,
        {{QStringLiteral("card outline"),
          [&](QPainter &layer) { Painting::strokeRounded(layer, bounds, Card::outlineRadius, outline); }},
         {QStringLiteral("card inner outline"), [&](QPainter &layer) {
              Painting::strokeRounded(layer, bounds.adjusted(1, 1, -1, -1), Card::outlineRadius - 1,
                                      QColor(Card::innerOutline));
          }}});
}

} // namespace tallowmark

#include "moc_QuickCardView.cpp"
