#include "views/ExpandedContextView.h"

#include "views/AccessibleControls.h"
#include "views/CapsuleButton.h"
#include "views/CardComposer.h"
#include "views/ContextIconKind.h"
#include "views/ContextHeaderIcon.h"
#include "views/ContextIconView.h"
#include "views/ContextLayerPill.h"
#include "views/ExpandedItemList.h"
#include "views/OverlayComposerField.h"
#include "views/ExpandedSections.h"
#include "views/HeaderButtons.h"
#include "views/MediaPreviewOverlay.h"
#include "views/OptionalCall.h"
#include "views/OverlayContextDetails.h"
#include "views/OverlaySavingContextView.h"
#include "views/PlatformTexts.h"
#include "views/SearchBar.h"
#include "views/Symbols.h"
#include "views/TextLabel.h"
#include "views/Theme.h"
#include "views/UiWords.h"
#include "views/Translated.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tallowmark {

namespace {

namespace View = Theme::ExpandedView;

CardComposer::Props composerProps(const ExpandedContextView::Props &p)
{
    return {p.draftNote, translated("QuickCard", p.placeholder), View::composerMinHeight, View::composerMaxHeight, p.inputFocusRequest,
            p.pendingMedia};
}

} // namespace

ExpandedContextView::ExpandedContextView(ImageCache &images, ImageCache &previews, Props props, Callbacks callbacks,
                                         QWidget *parent)
    : QWidget(parent)
    , m_images(images)
    , m_previews(previews)
    , m_props(std::move(props))
    , m_callbacks(std::move(callbacks))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(int(View::width), int(View::height));
    build();
    refresh();
}

ExpandedContextView::~ExpandedContextView() = default;

void ExpandedContextView::build()
{
    m_column = new QWidget(this);
    m_column->setAttribute(Qt::WA_TranslucentBackground);
    QWidget *const parent = m_column;
    auto *column = new QVBoxLayout(m_column);
    const int padding = int(View::padding);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(int(View::columnSpacing));

    // Header.
    auto *header = new QHBoxLayout;
    header->setSpacing(int(View::headerSpacing));
    m_contextIcon = new ContextIconView({}, parent);
    m_details = new OverlayContextDetails({}, {[this](const ContextLayerOption &layer) {
                                              call(m_callbacks.onSwitchToLayer, layer);
                                          }},
                                          parent);
    // As wide as its title and pill need, narrower when the row is short (the title then elides).
    m_details->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    m_alternate = new ContextLayerAlternateIconButton({}, {[this](const ContextLayerOption &layer) {
                                                          call(m_callbacks.onSwitchToLayer, layer);
                                                      }},
                                                      parent);
    CapsuleButton::Props dashboard;
    dashboard.text = UiWords::openDashboard.toString();
    dashboard.style = {View::openDashboardFontSize, QFont::DemiBold, Theme::secondaryText, clearTint, std::nullopt, 0, 0};
    m_openDashboard = new CapsuleButton(dashboard, {[this] { call(m_callbacks.onOpenDashboard); }}, parent);
    m_collapse = new OverlayActionButton({QString(SymbolName::collapse.toString()), false},
                                         {[this] { call(m_callbacks.onCollapse); }}, parent);
    m_close = new OverlayActionButton({QString(SymbolName::xmark.toString()), false},
                                      {[this] { call(m_callbacks.onClose); }}, parent);
    header->addWidget(m_contextIcon, 0, Qt::AlignVCenter);
    header->addWidget(m_details, 0, Qt::AlignVCenter);
    header->addWidget(m_alternate, 0, Qt::AlignVCenter);
    header->addSpacerItem(new QSpacerItem(int(View::headerMinimumGap), 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    header->addWidget(m_openDashboard, 0, Qt::AlignVCenter);
    header->addWidget(m_collapse, 0, Qt::AlignVCenter);
    header->addWidget(m_close, 0, Qt::AlignVCenter);
    column->addLayout(header);

    // Where new items go, then the search field.
    m_savingLine = new OverlaySavingContextView({}, {[this] { call(m_callbacks.onSwitchToCurrentContext); }}, parent);
    column->addWidget(m_savingLine);
    m_search = new SearchBar({m_props.searchQuery, m_props.searchFocusRequest},
                             {[this](const QString &query) { call(m_callbacks.onSearchQueryChange, query); },
                              [this] { call(m_callbacks.onFocusInput); }},
                             parent);
    column->addWidget(m_search);

    // The composer and its shortcut row.
    auto *composerBlock = new QVBoxLayout;
    composerBlock->setSpacing(int(View::composerSpacing));
    m_composer = new CardComposer(
        m_images, composerProps(m_props),
        {[this](const QString &text) { call(m_callbacks.onDraftNoteChange, text); },
         [this] { call(m_callbacks.onSave); }, [this] { call(m_callbacks.onSaveTask); },
         [this](const ClipboardImagePayload &payload) { call(m_callbacks.onPasteImage, payload); },
         [this] { call(m_callbacks.onCancelPendingMedia); }, [this] { call(m_callbacks.onPasteTooLong); },
         [this] { call(m_callbacks.onPasteImageTooLarge); },
         [this](bool receiving) { call(m_callbacks.onReceivingPastedImage, receiving); }},
        parent);
    composerBlock->addWidget(m_composer);
    auto *shortcuts = new QHBoxLayout;
    m_shortcutRow = shortcuts;
    shortcuts->setSpacing(int(View::shortcutRowSpacing));
    m_saveButton = new OverlayShortcutButton({QCoreApplication::translate("ExpandedCard", "Enter Save")}, {[this] { call(m_callbacks.onSave); }}, parent);
    m_secondButton = new OverlayShortcutButton({}, {[this] {
                                                   // With an image pending, Ctrl+Enter saves it too.
                                                   call(m_props.pendingMedia ? m_callbacks.onSave : m_callbacks.onSaveTask);
                                               }},
                                               parent);
    m_removeLabel = new OverlayShortcutLabel({QCoreApplication::translate("ExpandedCard", "Esc Remove")}, parent);
    m_searchLabel = new OverlayShortcutLabel({PlatformTexts::text(u"⌘F Search")}, parent);
    m_newLabel = new OverlayShortcutLabel({PlatformTexts::text(u"⌘N New")}, parent);
    m_error = new TextLabel({}, parent);
    // The whole sentence, on lines of its own under the row when the row has no room for it.
    QSizePolicy errorPolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    errorPolicy.setHeightForWidth(true);
    m_error->setSizePolicy(errorPolicy);
    for (QWidget *part : std::initializer_list<QWidget *>{m_saveButton, m_secondButton, m_removeLabel, m_searchLabel,
                                                           m_newLabel})
        shortcuts->addWidget(part, 0, Qt::AlignVCenter);
    CapsuleButton::Props recover;
    recover.text = QCoreApplication::translate("ExpandedCard", "Recover");
    recover.style = {Theme::QuickCard::showAllFontSize,   QFont::DemiBold,
                     QuickCardActionStyle::accent,        QuickCardActionStyle::pillBackground,
                     QuickCardActionStyle::pillBorder,    Theme::QuickCard::showAllPaddingX,
                     Theme::QuickCard::showAllPaddingY};
    m_recoverStore = new CapsuleButton(recover, {[this] { call(m_callbacks.onRecoverStore); }}, parent);
    m_recoverStore->setVisible(false);
    shortcuts->addStretch(1);
    shortcuts->addWidget(m_error, 0, Qt::AlignVCenter);
    shortcuts->addWidget(m_recoverStore, 0, Qt::AlignVCenter);
    composerBlock->addLayout(shortcuts);
    m_errorRow = new QHBoxLayout;
    m_errorRow->setSpacing(int(View::shortcutRowSpacing));
    composerBlock->addLayout(m_errorRow);
    column->addLayout(composerBlock);

    // The items.
    m_list = new ExpandedItemList(
        m_images, {}, {[this](const NoteRecord &item) { call(m_callbacks.onSelectItem, item); },
                       [this](const NoteRecord &item, const QString &text) {
                           return m_callbacks.onUpdateItem && m_callbacks.onUpdateItem(item, text);
                       },
                       [this] { call(m_callbacks.onCancelEditing); },
                       [this](const NoteRecord &item) { call(m_callbacks.onToggleTask, item); },
                       [this](const NoteRecord &item) { call(m_callbacks.onTogglePin, item); },
                       [this](const NoteRecord &item) { call(m_callbacks.onArchive, item); },
                       [this](const NoteRecord &item) { call(m_callbacks.onDelete, item); },
                       [this](const NoteRecord &item) { call(m_callbacks.onOpenLink, item); },
                       [this](const NoteRecord &item) { call(m_callbacks.onCopyLink, item); },
                       [this](const NoteRecord &item) { call(m_callbacks.onOpenMediaPreview, item); },
                       [this](const NoteRecord &item) { call(m_callbacks.onCopyMedia, item); },
                       [this](const NoteRecord &item) { call(m_callbacks.onRevealMedia, item); },
                       [this] { call(m_callbacks.onLoadMore); }},
        parent);
    m_list->setFocusWhenEmpty(m_composer->composer());
    column->addWidget(m_list, 1);
    m_column->setGeometry(rect());
}

void ExpandedContextView::apply(Props props)
{
    m_props = std::move(props);
    refresh();
}

void ExpandedContextView::refresh()
{
    const Props &p = m_props;
    m_contextIcon->apply({headerIcon(p.context), p.context.displayTitle, contextIconKind(p.context.contextType),
                          View::contextIconSize});
    m_details->apply({p.context.displayTitle, p.context.displaySubtitle, p.contextPillText, true, false,
                      p.hasMultipleContextLayers, std::nullopt, p.contextLayerOptions});
    if (p.alternateContextLayer)
        m_alternate->apply(*p.alternateContextLayer);
    m_alternate->setVisible(p.alternateContextLayer.has_value());
    m_savingLine->apply({p.savingContextTitle, p.switchContext, p.canSwitchToCurrentContext, false});

    // The composer's focus request is served before the search field's, so a new search request
    // in the same change wins the keyboard.
    m_composer->apply(composerProps(p));
    m_search->apply({p.searchQuery, p.searchFocusRequest});
    refreshShortcutRow();

    const ExpandedSections::Lists lists{p.pinnedItems,   p.openTasks,  p.linkItems,   p.recentNoteItems,
                                        p.searchResults, p.mediaItems, p.isSearching, p.preferredTab,
                                        p.listsUnreadable};
    m_list->apply({ExpandedSections::content(lists), p.mediaAttachmentsByNoteID, p.activeEditingItemID,
                   p.partialSections, p.now});
    refreshPreview();
    tellSearchOutcome();
}

void ExpandedContextView::tellSearchOutcome()
{
    const Props &p = m_props;
    if (!p.isSearching || p.listsUnreadable) {
        m_toldSearch.clear();
        return;
    }
    const QString outcome = p.searchResults.isEmpty()
        ? QCoreApplication::translate("ExpandedCard", "No matches here.")
        : QCoreApplication::translate("ExpandedCard", "%Ln matches", nullptr, int(p.searchResults.size()));
    const QString told = p.searchQuery + QLatin1Char('\n') + outcome;
    if (told == m_toldSearch || !isVisible())
        return;
    m_toldSearch = told;
    // Shown under the field, not where the keyboard is: said.
    AccessibleControls::announce(this, outcome);
}

OverlayComposerField *ExpandedContextView::composer() const
{
    return m_composer->composer();
}

MediaComposerView *ExpandedContextView::mediaComposer() const
{
    return m_composer->mediaComposer();
}

void ExpandedContextView::refreshShortcutRow()
{
    const Props &p = m_props;
    const bool pending = p.pendingMedia.has_value();
    m_saveButton->apply({QCoreApplication::translate("ExpandedCard", "Enter Save"), p.canSave});
    m_secondButton->apply({PlatformTexts::text(pending ? u"⌘↵ Save" : u"⌘↵ Task"), p.canSave});
    m_removeLabel->setVisible(pending);
    m_error->apply({translated("QuickCard", p.storageErrorMessage.value_or(QString())), Theme::font(View::errorFontSize, QFont::Medium),
                    Theme::QuickCard::storageErrorColor, 0});
    m_error->setVisible(p.storageErrorMessage.has_value());
    m_recoverStore->setVisible(p.offersStoreRecovery && p.storageErrorMessage.has_value());
    placeStorageError();
}

void ExpandedContextView::placeStorageError()
{
    // The row's width: the view's, inside its padding (the view has one size).
    const int rowWidth = int(View::width - 2 * View::padding);
    const int spacing = m_shortcutRow->spacing();
    int used = 0;
    for (const QWidget *part : std::initializer_list<const QWidget *>{m_saveButton, m_secondButton, m_removeLabel,
                                                                       m_searchLabel, m_newLabel, m_recoverStore}) {
        if (!part->isHidden())
            used += part->sizeHint().width() + spacing;
    }
    const QString &sentence = m_error->props().text;
    const bool beside = m_error->isHidden()
        || used + QFontMetrics(m_error->props().font).horizontalAdvance(sentence) + 1 <= rowWidth;
    if (beside == m_storageErrorBeside)
        return;
    m_storageErrorBeside = beside;
    QHBoxLayout *from = beside ? m_errorRow : m_shortcutRow;
    QHBoxLayout *to = beside ? m_shortcutRow : m_errorRow;
    for (QWidget *part : std::initializer_list<QWidget *>{m_error, m_recoverStore}) {
        from->removeWidget(part);
        // Beside the captions at the row's end; under them, the sentence from the row's start.
        to->addWidget(part, beside || part == m_recoverStore ? 0 : 1, Qt::AlignVCenter);
    }
}

void ExpandedContextView::refreshPreview()
{
    const auto &item = m_props.previewedMediaItem;
    if (!item) {
        if (m_preview)
            m_preview->hide();
        return;
    }
    if (!m_preview) {
        m_preview = new MediaPreviewOverlay(
            m_previews, m_images, {*item},
            {[this] {
                 if (m_props.previewedMediaItem)
                     call(m_callbacks.onCopyMedia, m_props.previewedMediaItem->note);
             },
             [this] {
                 if (m_props.previewedMediaItem)
                     call(m_callbacks.onRevealMedia, m_props.previewedMediaItem->note);
             },
             [this] { call(m_callbacks.onCloseMediaPreview); }},
            this);
        m_preview->setGeometry(rect());
    } else {
        m_preview->apply({*item});
    }
    m_preview->raise();
    m_preview->show();
}

QStringList ExpandedContextView::shortcutTexts() const
{
    QStringList texts;
    for (const CapsuleButton *part : std::initializer_list<const CapsuleButton *>{
             m_saveButton, m_secondButton, m_removeLabel, m_searchLabel, m_newLabel}) {
        if (!part->isHidden())
            texts.append(part->props().text);
    }
    return texts;
}

QList<OverlayShortcutButton *> ExpandedContextView::shortcutButtons() const
{
    return {m_saveButton, m_secondButton};
}

void ExpandedContextView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_column->setGeometry(rect());
    if (m_preview)
        m_preview->setGeometry(rect());
}

// Shown anew, the composer takes the keyboard, as a freshly made one does.
void ExpandedContextView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_preview && !m_preview->isHidden())
        return;
    m_composer->requestFocusSoon();
}

} // namespace tallowmark

#include "moc_ExpandedContextView.cpp"
