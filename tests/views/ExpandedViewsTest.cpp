// The expanded card, its item cards and the two image previews as the user sees them and what a
// click or key calls.
#include "ViewTestSupport.h"
#include "core/UtcDateTime.h"

#include "views/CapsuleButton.h"
#include "views/SymbolButton.h"
#include "views/ContextIconView.h"
#include "views/ContextLayerPill.h"
#include "views/HeaderButtons.h"
#include "views/ExpandedContextView.h"
#include "views/ExpandedItemCard.h"
#include "views/ExpandedItemList.h"
#include "views/ExpandedSections.h"
#include "views/ImageCache.h"
#include "views/InlineEditField.h"
#include "views/KeyboardNavigation.h"
#include "views/MediaComposerView.h"
#include "views/MediaPreviewOverlay.h"
#include "views/MediaPreviewPanelView.h"
#include "views/OverlayComposerField.h"
#include "views/OverlaySavingContextView.h"
#include "views/SearchBar.h"
#include "views/SymbolButton.h"
#include "views/TextLabel.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace tallowmark {
namespace {

const QDateTime now = utcDateTime(QDate(2025, 1, 1), QTime(10, 5));

MediaItem media(const QString &id, bool pinned = false)
{
    MediaItem value{item(id, NoteType::media, QString()), {}};
    value.note.pinned = pinned;
    value.attachment.noteId = id;
    value.attachment.filePath = QStringLiteral("/nonexistent/") + id + QStringLiteral(".png");
    return value;
}

QStringList ids(const QList<NoteRecord> &items)
{
    QStringList result;
    for (const NoteRecord &record : items)
        result.append(record.id);
    return result;
}

QStringList titles(const QList<ExpandedSection> &sections)
{
    QStringList result;
    for (const ExpandedSection &section : sections)
        result.append(section.title);
    return result;
}

// Shown in an active window, so that keys and focus behave as on the desktop.
void showActive(QWidget &widget)
{
    widget.show();
    widget.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&widget));
}

void clickAt(QWidget &widget, const QRectF &rect)
{
    QTest::mouseClick(&widget, Qt::LeftButton, {}, rect.center().toPoint());
}

// --- What is listed, in which order ---

TEST(ExpandedSectionsTest, TheQuickCardsTabOrdersTheSectionsAndEmptyOnesLeaveNoTitle)
{
    ExpandedSections::Lists lists;
    lists.pinnedItems = {item(QStringLiteral("p"), NoteType::note)};
    lists.recentNoteItems = {item(QStringLiteral("n"), NoteType::note)};
    lists.openTasks = {item(QStringLiteral("t"), NoteType::task)};
    lists.linkItems = {item(QStringLiteral("l"), NoteType::link)};
    lists.mediaItems = {media(QStringLiteral("m"))};
    const struct {
        QuickCardTab tab;
        QStringList order;
    } cases[] = {
        {QuickCardTab::notes, {"Pinned", "Recent Notes", "Media", "Links", "Open Tasks"}},
        {QuickCardTab::links, {"Pinned", "Links", "Media", "Recent Notes", "Open Tasks"}},
        {QuickCardTab::tasks, {"Pinned", "Open Tasks", "Media", "Recent Notes", "Links"}},
        {QuickCardTab::media, {"Pinned", "Media", "Recent Notes", "Links", "Open Tasks"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(rawValue(c.tab).toStdString());
        lists.preferredTab = c.tab;
        EXPECT_EQ(titles(ExpandedSections::content(lists).sections), c.order);
    }

    lists.linkItems.clear();
    lists.pinnedItems.clear();
    lists.preferredTab = QuickCardTab::media;
    EXPECT_EQ(titles(ExpandedSections::content(lists).sections),
              (QStringList{"Media", "Recent Notes", "Open Tasks"}));
}

TEST(ExpandedSectionsTest, SearchingShowsOnlyResultsOrTheNoMatchesCard)
{
    ExpandedSections::Lists lists;
    lists.pinnedItems = {item(QStringLiteral("p"), NoteType::note)};
    lists.isSearching = true;
    ExpandedSections::Content content = ExpandedSections::content(lists);
    EXPECT_TRUE(content.sections.isEmpty());
    ASSERT_TRUE(content.emptyState);
    EXPECT_EQ(content.emptyState->first, QStringLiteral("No matches here."));
    EXPECT_EQ(content.emptyState->second, QStringLiteral("Try a different word or clear search."));

    lists.searchResults = {item(QStringLiteral("r"), NoteType::note)};
    content = ExpandedSections::content(lists);
    EXPECT_FALSE(content.emptyState);
    EXPECT_EQ(titles(content.sections), QStringList{QStringLiteral("Search Results")});
}

TEST(ExpandedSectionsTest, EmptyMemoryAndPinnedImagesOnlyInPinned)
{
    ExpandedSections::Lists lists;
    ExpandedSections::Content content = ExpandedSections::content(lists);
    ASSERT_TRUE(content.emptyState);
    EXPECT_EQ(content.emptyState->first, QStringLiteral("No memory here yet."));

    // Every image pinned, the pinned list not yet holding them: neither a section nor the empty card.
    lists.mediaItems = {media(QStringLiteral("m1"), true)};
    content = ExpandedSections::content(lists);
    EXPECT_FALSE(content.emptyState);
    EXPECT_TRUE(content.sections.isEmpty());

    lists.mediaItems.append(media(QStringLiteral("m2")));
    content = ExpandedSections::content(lists);
    ASSERT_EQ(titles(content.sections), QStringList{QStringLiteral("Media")});
    EXPECT_EQ(ids(content.sections[0].items), QStringList{QStringLiteral("m2")});
}

// --- An item card's words ---

TEST(ExpandedItemCardTextTest, SecondLinesKindsAndButtons)
{
    using ExpandedItemCardText::secondaryText;
    NoteRecord link = item(QStringLiteral("l"), NoteType::link, QStringLiteral("https://sqlite.org/docs"));
    link.url = QStringLiteral("https://sqlite.org/docs");
    link.domain = QStringLiteral("sqlite.org");
    EXPECT_EQ(secondaryText(link, std::nullopt), QStringLiteral("sqlite.org"));
    link.content = QStringLiteral("read later");
    EXPECT_EQ(secondaryText(link, std::nullopt), QStringLiteral("sqlite.org - read later"));
    link.domain.reset();
    link.content = *link.url;
    EXPECT_EQ(secondaryText(link, std::nullopt), std::nullopt);

    NoteRecord image = item(QStringLiteral("m"), NoteType::media, QString());
    AttachmentRecord attachment;
    attachment.width = 1920;
    EXPECT_EQ(secondaryText(image, attachment), QStringLiteral("Image"));
    attachment.height = 1080;
    EXPECT_EQ(secondaryText(image, attachment), QStringLiteral("1920 \u00D7 1080"));
    EXPECT_EQ(secondaryText(item(QStringLiteral("n"), NoteType::note), std::nullopt), std::nullopt);

    NoteRecord task = item(QStringLiteral("t"), NoteType::task);
    EXPECT_EQ(ExpandedItemCardText::kindLabel(task), QStringLiteral("Task"));
    task.completed = true;
    task.pinned = true;
    EXPECT_EQ(ExpandedItemCardText::kindLabel(task), QStringLiteral("Done Task"));
    const auto buttonTitles = [](const NoteRecord &record) {
        QStringList result;
        for (const auto &button : ExpandedItemCardText::actionButtons(record))
            result.append(button.title);
        return result;
    };
    EXPECT_EQ(buttonTitles(task), (QStringList{"Mark Open", "Edit", "Unpin"}));
    EXPECT_EQ(buttonTitles(link), (QStringList{"Open", "Copy", "Edit", "Pin"}));
    EXPECT_EQ(buttonTitles(image), (QStringList{"Preview", "Copy Image", "Show in Folder", "Edit Caption", "Pin"}));
    EXPECT_EQ(buttonTitles(item(QStringLiteral("n"), NoteType::note)), (QStringList{"Edit", "Pin"}));
}

// --- An item card ---

class ExpandedItemCardTest : public ViewTest {
protected:
    ExpandedItemCard &card(NoteRecord record, bool editing = false)
    {
        ExpandedItemCard::Callbacks callbacks;
        const auto note = [this](const char *name) { return [this, name] { calls.append(QString::fromUtf8(name)); }; };
        callbacks.onSelect = note("select");
        callbacks.onUpdate = [this](const QString &text) {
            calls.append(QStringLiteral("update ") + text);
            return acceptUpdates;
        };
        callbacks.onCancelEditing = note("cancel");
        callbacks.onToggleTask = note("toggle");
        callbacks.onTogglePin = note("pin");
        callbacks.onArchive = note("archive");
        callbacks.onDelete = note("delete");
        callbacks.onOpenLink = note("open");
        callbacks.onCopyLink = note("copy");
        callbacks.onOpenMediaPreview = note("preview");
        callbacks.onCopyMedia = note("copy image");
        callbacks.onRevealMedia = note("reveal");
        m_card = std::make_unique<ExpandedItemCard>(images, ExpandedItemCard::Props{record, std::nullopt, editing, now},
                                                    callbacks);
        m_card->resize(640, m_card->heightForWidth(640));
        return *m_card;
    }

    QRectF button(const QString &title) const
    {
        for (const auto &entry : m_card->cardLayout().buttons) {
            if (entry.button.title == title)
                return entry.frame;
        }
        ADD_FAILURE() << "no button " << title.toStdString();
        return {};
    }

    ImageCache images;
    QStringList calls;
    bool acceptUpdates = true;
    std::unique_ptr<ExpandedItemCard> m_card;
};

TEST_F(ExpandedItemCardTest, EachPartCallsWhatItsKindSays)
{
    NoteRecord link = item(QStringLiteral("l"), NoteType::link, QStringLiteral("https://sqlite.org"));
    link.url = link.content;
    ExpandedItemCard &linkCard = card(link);
    clickAt(linkCard, linkCard.cardLayout().content);
    clickAt(linkCard, linkCard.cardLayout().icon);
    clickAt(linkCard, button(QStringLiteral("Copy")));
    EXPECT_EQ(calls, (QStringList{"open", "select", "copy"}));

    calls.clear();
    ExpandedItemCard &taskCard = card(item(QStringLiteral("t"), NoteType::task));
    clickAt(taskCard, taskCard.cardLayout().icon);
    clickAt(taskCard, taskCard.cardLayout().content);
    clickAt(taskCard, button(QStringLiteral("Complete")));
    EXPECT_EQ(calls, (QStringList{"toggle", "select", "toggle"}));

    calls.clear();
    ExpandedItemCard &imageCard = card(item(QStringLiteral("m"), NoteType::media, QString()));
    EXPECT_EQ(imageCard.cardLayout().primary.lines.value(0).text, QStringLiteral("Image"));
    clickAt(imageCard, *imageCard.cardLayout().thumbnail);
    clickAt(imageCard, button(QStringLiteral("Show in Folder")));
    clickAt(imageCard, button(QStringLiteral("Edit Caption")));
    EXPECT_EQ(calls, (QStringList{"preview", "reveal", "select"}));

    std::unique_ptr<QMenu> menu(imageCard.buildMoreMenu(nullptr));
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Archive"));
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("Delete"));
    EXPECT_EQ(menu->actions()[1]->shortcut(), QKeySequence(Qt::Key_Delete)) << "the key the focused card takes";
    menu->actions()[1]->trigger();
    EXPECT_EQ(calls.last(), QStringLiteral("delete"));
}

TEST_F(ExpandedItemCardTest, InlineEditingCommitsCancelsAndKeepsRefusedText)
{
    ExpandedItemCard &editing = card(item(QStringLiteral("n"), NoteType::note, QStringLiteral("stored")), true);
    showActive(editing);
    InlineEditField *editor = editing.editor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("stored"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->hasFocus(); })) << "a new editor takes the keyboard";
    EXPECT_GE(editor->height(), 58);
    EXPECT_LE(editor->height(), 86);

    QTest::keyClicks(editor, QStringLiteral(" more"));
    QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(editor, QStringLiteral("x"));
    EXPECT_EQ(editing.editText(), QStringLiteral("stored more\nx"));

    // Refused: the editor stays with the text.
    acceptUpdates = false;
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(calls, QStringList{QStringLiteral("update stored more\nx")});
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("stored more\nx"));

    // Return with Ctrl or keypad Enter commits too; accepted, the text is let go.
    acceptUpdates = true;
    QTest::keyClick(editor, Qt::Key_Enter, Qt::KeypadModifier | Qt::ControlModifier);
    EXPECT_EQ(calls.size(), 2);
    EXPECT_TRUE(editing.editText().isEmpty());

    calls.clear();
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(calls, QStringList{QStringLiteral("cancel")});
    calls.clear();

    // Editing ends; opened again it shows the stored text, not what was abandoned.
    editing.apply({editing.props().item, std::nullopt, false, now});
    EXPECT_EQ(editing.editor(), nullptr);
    editing.apply({editing.props().item, std::nullopt, true, now});
    ASSERT_TRUE(editing.editor());
    EXPECT_EQ(editing.editor()->toPlainText(), QStringLiteral("stored"));
    QTest::mouseClick(editing.cancelButton(), Qt::LeftButton);
    QTest::mouseClick(editing.saveButton(), Qt::LeftButton);
    EXPECT_EQ(calls, (QStringList{"cancel", "update stored"}));
}

// Return or Escape in the editor, or Save: the keyboard is back on the card, never on a control
// after it (the header's buttons, where the Tab order goes on).
TEST_F(ExpandedItemCardTest, TheKeyboardComesBackToTheCardWhenEditingEnds)
{
    KeyboardNavigation::install();
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    const NoteRecord note = item(QStringLiteral("n"), NoteType::note, QStringLiteral("stored"));
    ExpandedItemCard *editing = nullptr;
    const auto stop = [&] { editing->apply({note, std::nullopt, false, now}); };
    ExpandedItemCard::Callbacks callbacks;
    callbacks.onUpdate = [&](const QString &) {
        stop();
        return true;
    };
    callbacks.onCancelEditing = stop;
    editing = new ExpandedItemCard(images, {note, std::nullopt, false, now}, callbacks, &window);
    column->addWidget(editing);
    column->addWidget(new QPushButton(QStringLiteral("Project"), &window));
    window.resize(640, 400);
    showActive(window);

    const struct {
        const char *name;
        std::function<void(InlineEditField &)> end;
    } cases[] = {
        {"Return", [](InlineEditField &editor) { QTest::keyClick(&editor, Qt::Key_Return); }},
        {"Escape", [](InlineEditField &editor) { QTest::keyClick(&editor, Qt::Key_Escape); }},
        {"Save", [&](InlineEditField &) {
             KeyboardNavigation::focusByKeyboard(editing->saveButton());
             QTest::keyClick(editing->saveButton(), Qt::Key_Space);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KeyboardNavigation::focusByKeyboard(editing);
        editing->apply({note, std::nullopt, true, now});
        ASSERT_TRUE(editing->editor());
        ASSERT_TRUE(QTest::qWaitFor([&] { return editing->editor()->hasFocus(); }));
        c.end(*editing->editor());
        EXPECT_EQ(editing->editor(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), editing);
        EXPECT_EQ(KeyboardNavigation::focusRingTarget(), editing);
    }
}

// --- The expanded card ---

class ExpandedContextViewTest : public ViewTest {
protected:
    ExpandedContextView::Props props()
    {
        ExpandedContextView::Props value;
        value.context.contextType = AppContextType::browserDomain;
        value.context.contextKey = QStringLiteral("domain:sqlite.org");
        value.context.displayTitle = QStringLiteral("sqlite.org");
        value.context.activeApp.icon = QImage(8, 8, QImage::Format_ARGB32);
        value.contextPillText = QStringLiteral("Website");
        value.savingContextTitle = QStringLiteral("sqlite.org");
        value.placeholder = QStringLiteral("Write…");
        value.canSave = true;
        value.now = now;
        return value;
    }

    ExpandedContextView &view(ExpandedContextView::Props value)
    {
        ExpandedContextView::Callbacks callbacks;
        callbacks.onSearchQueryChange = [this](const QString &query) { calls.append(QStringLiteral("search ") + query); };
        callbacks.onFocusInput = [this] { calls.append(QStringLiteral("focus input")); };
        callbacks.onSave = [this] { calls.append(QStringLiteral("save")); };
        callbacks.onSaveTask = [this] { calls.append(QStringLiteral("task")); };
        callbacks.onCollapse = [this] { calls.append(QStringLiteral("collapse")); };
        callbacks.onOpenDashboard = [this] { calls.append(QStringLiteral("dashboard")); };
        callbacks.onCloseMediaPreview = [this] { calls.append(QStringLiteral("close preview")); };
        callbacks.onSelectItem = [this](const NoteRecord &record) { calls.append(QStringLiteral("select ") + record.id); };
        m_view = std::make_unique<ExpandedContextView>(images, previews, std::move(value), std::move(callbacks));
        return *m_view;
    }

    ImageCache images;
    ImageCache previews;
    QStringList calls;
    // A window to put the card in, as the panel does; it outlives the card.
    QWidget window;
    std::unique_ptr<ExpandedContextView> m_view;
};

TEST_F(ExpandedContextViewTest, HeaderButtonsAndAWebsiteNeverShowsItsBrowsersIcon)
{
    ExpandedContextView &expanded = view(props());
    EXPECT_EQ(expanded.size(), QSize(720, 560));
    EXPECT_FALSE(expanded.contextIcon()->props().image) << "a website falls back to its letter, not the browser";
    EXPECT_EQ(expanded.contextIcon()->props().size, 44);
    EXPECT_TRUE(expanded.alternateLayerButton()->isHidden());
    QTest::mouseClick(expanded.openDashboardButton(), Qt::LeftButton);
    expanded.collapseButton()->click();
    EXPECT_EQ(calls, (QStringList{"dashboard", "collapse"}));

    ExpandedContextView::Props app = props();
    app.context.contextType = AppContextType::app;
    expanded.apply(app);
    EXPECT_TRUE(expanded.contextIcon()->props().image);
    EXPECT_FALSE(expanded.savingLine()->props().compactSwitchButton);
}

TEST_F(ExpandedContextViewTest, TheShortcutRowFollowsThePendingImageAndCanSave)
{
    ExpandedContextView::Props value = props();
    ExpandedContextView &expanded = view(value);
    EXPECT_EQ(expanded.shortcutTexts(), (QStringList{"Enter Save", "Ctrl+↵ Task", "Ctrl+F Search", "Ctrl+N New"}));
    expanded.shortcutButtons()[1]->click();
    EXPECT_EQ(calls, QStringList{QStringLiteral("task")});
    EXPECT_EQ(expanded.composer()->props().minHeight, 62);
    EXPECT_EQ(expanded.composer()->props().maxHeight, 104);

    value.pendingMedia = ClipboardImagePayload{};
    value.canSave = false;
    value.storageErrorMessage = QStringLiteral("Local storage unavailable. Try restarting TallowMark.");
    expanded.apply(value);
    EXPECT_EQ(expanded.shortcutTexts(),
              (QStringList{"Enter Save", "Ctrl+↵ Save", "Esc Remove", "Ctrl+F Search", "Ctrl+N New"}));
    for (OverlayShortcutButton *button : expanded.shortcutButtons())
        EXPECT_FALSE(button->isEnabled());
    ASSERT_TRUE(expanded.mediaComposer());
    EXPECT_FALSE(expanded.mediaComposer()->isHidden());
    EXPECT_TRUE(expanded.composer()->isHidden());
    EXPECT_FALSE(expanded.storageErrorLabel()->isHidden());
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// What a search found is said, once for each outcome: the keyboard stays in the field meanwhile.
TEST_F(ExpandedContextViewTest, WhatASearchFoundIsSaidOnce)
{
    ExpandedContextView::Props value = props();
    ExpandedContextView &expanded = view(value);
    expanded.setParent(&window);
    showActive(window);
    const auto shown = [&] {
        QStringList texts;
        for (QWidget *each : window.findChildren<QWidget *>(QStringLiteral("Announcer"))) {
            if (each->isVisible())
                texts.append(each->accessibleName());
        }
        return texts;
    };
    value.isSearching = true;
    value.searchQuery = QStringLiteral("zebra");
    expanded.apply(value);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("No matches here.")});

    value.searchQuery = QStringLiteral("sql");
    value.searchResults = {item(QStringLiteral("a"), NoteType::note, QStringLiteral("sqlite")),
                           item(QStringLiteral("b"), NoteType::note, QStringLiteral("sql notes"))};
    expanded.apply(value);
    EXPECT_TRUE(shown().contains(QStringLiteral("2 matches"))) << shown().join(u'|').toStdString();

    // The same outcome again (a reload, a tick of the clock): nothing more.
    for (QWidget *each : window.findChildren<QWidget *>(QStringLiteral("Announcer")))
        each->hide();
    expanded.apply(value);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
}
#endif

TEST_F(ExpandedContextViewTest, SearchFieldTakesTheKeyboardOnlyForANewRequest)
{
    // As in the panel: the card is hidden and shown again inside a window that stays.
    ExpandedContextView::Props value = props();
    value.searchFocusRequest = 3;
    ExpandedContextView &expanded = view(value);
    expanded.setParent(&window);
    showActive(window);
    QLineEdit *field = expanded.searchBar()->field();
    CaptureTextView *composer = expanded.composer()->textView();
    // Made with a request already served elsewhere: the composer keeps the keyboard.
    EXPECT_TRUE(QTest::qWaitFor([&] { return composer->hasFocus(); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(field->hasFocus());

    // Hidden and shown again with the same counter: the composer again.
    field->setFocus();
    expanded.hide();
    expanded.show();
    expanded.apply(value);
    EXPECT_TRUE(QTest::qWaitFor([&] { return composer->hasFocus(); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(field->hasFocus());

    // A new value, with the composer asking in the same change: search wins.
    value.searchFocusRequest = 2;
    value.inputFocusRequest = 1;
    expanded.apply(value);
    EXPECT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(field->hasFocus());

    // Typing reports the query; the clear button empties it and hands the keyboard back.
    QTest::keyClicks(field, QStringLiteral("ab"));
    EXPECT_EQ(calls, (QStringList{"search a", "search ab"}));
    EXPECT_FALSE(expanded.searchBar()->clearButton()->isHidden());
    calls.clear();
    expanded.searchBar()->clearButton()->click();
    EXPECT_EQ(calls, (QStringList{"search ", "focus input"}));
}

TEST_F(ExpandedContextViewTest, OnlyTheEditedItemsCardEditsAndCardsAreKeptAcrossReloads)
{
    ExpandedContextView::Props value = props();
    value.recentNoteItems = {item(QStringLiteral("a"), NoteType::note), item(QStringLiteral("b"), NoteType::note)};
    value.activeEditingItemID = QStringLiteral("zzz");
    ExpandedContextView &expanded = view(value);
    ExpandedItemList *list = expanded.itemList();
    ASSERT_EQ(list->cards().size(), 2);
    EXPECT_EQ(list->sectionTitles(), QStringList{QStringLiteral("Recent Notes")});
    for (ExpandedItemCard *card : list->cards())
        EXPECT_FALSE(card->props().isEditing);

    ExpandedItemCard *second = list->cards()[1];
    value.activeEditingItemID = QStringLiteral("b");
    value.recentNoteItems.prepend(item(QStringLiteral("new"), NoteType::note));
    expanded.apply(value);
    ASSERT_EQ(list->cards().size(), 3);
    EXPECT_EQ(list->cards()[2], second) << "the card is kept, with its editor";
    EXPECT_TRUE(second->props().isEditing);
    EXPECT_FALSE(list->cards()[0]->props().isEditing);

    value.isSearching = true;
    expanded.apply(value);
    EXPECT_EQ(list->emptyStateTitle(), QStringLiteral("No matches here."));
    EXPECT_TRUE(list->cards().isEmpty());
}

TEST_F(ExpandedContextViewTest, LongListsAreMadeAPageAtATimeAsTheUserScrolls)
{
    ExpandedContextView::Props value = props();
    for (int index = 0; index < 500; ++index)
        value.recentNoteItems.append(item(QString::number(index), NoteType::note));
    ExpandedContextView &expanded = view(value);
    expanded.show();
    ExpandedItemList *list = expanded.itemList();
    EXPECT_EQ(list->entryCount(), 501);
    EXPECT_LT(list->madeCount(), 100);
    const qsizetype first = list->madeCount();

    QScrollBar *bar = list->verticalScrollBar();
    bar->setValue(bar->maximum());
    EXPECT_GT(list->madeCount(), first);
    while (list->madeCount() < list->entryCount()) {
        const qsizetype made = list->madeCount();
        bar->setValue(bar->maximum());
        ASSERT_GT(list->madeCount(), made);
    }
    EXPECT_EQ(list->cards().last()->props().item.id, QStringLiteral("499"));
}

TEST(ExpandedItemListTest, ScrolledToTheEndOfAPartialSectionItAsksForMoreOncePerReload)
{
    ViewEnvironment::setMotionEnabled(false);
    ExpandedSections::Lists lists;
    for (int index = 0; index < 40; ++index)
        lists.linkItems.append(item(QStringLiteral("l%1").arg(index), NoteType::link));
    lists.recentNoteItems = {item(QStringLiteral("n"), NoteType::note)};
    lists.preferredTab = QuickCardTab::links;
    const ExpandedItemList::Props props{ExpandedSections::content(lists), {}, std::nullopt, {QStringLiteral("Links")}, now};
    ImageCache images;
    int asked = 0;
    ExpandedItemList::Callbacks callbacks;
    callbacks.onLoadMore = [&] { ++asked; };
    ExpandedItemList list(images, props, callbacks);
    list.resize(600, 400);
    list.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, 0) << "nothing is asked for before the user scrolls";

    QScrollBar *bar = list.verticalScrollBar();
    for (int step = 0; step < 50 && asked == 0; ++step) {
        bar->setValue(bar->value() + list.viewport()->height());
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(asked, 1);
    bar->setValue(bar->maximum());
    bar->setValue(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, 1) << "once until the lists come back";

    list.apply(props);
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, 2);
}

// A search's results, Edit on a card near their end and partly out of view, its text blanked, Return
// (refused), Escape: the card takes the keyboard back while the reload rebuilds the list, and the list
// scrolls to it. Every row widget left shown is one of the list's rows: no second section title, no
// card of the earlier list painted over the results, on this reload and the next.
TEST(ExpandedItemListTest, EndingAnEditOfACardPartlyOutOfViewLeavesNoStrayRows)
{
    ViewEnvironment::setMotionEnabled(false);
    KeyboardNavigation::install();
    ExpandedSections::Lists lists;
    lists.isSearching = true;
    NoteRecord untitled = item(QStringLiteral("link"), NoteType::link, QStringLiteral("https://example.org/tasks"));
    untitled.url = untitled.content;
    lists.searchResults.append(untitled);
    for (int index = 0; index < 8; ++index)
        lists.searchResults.append(item(QStringLiteral("n%1").arg(index), NoteType::note, QStringLiteral("example %1").arg(index)));
    ExpandedItemList::Props props{ExpandedSections::content(lists), {}, std::nullopt, {}, now};

    ImageCache images;
    ExpandedItemList *shown = nullptr;
    int reloads = 0;
    ExpandedItemList::Callbacks callbacks;
    callbacks.onUpdateItem = [](const NoteRecord &, const QString &) { return false; };
    // As the controller does: the lists come back after the key.
    callbacks.onCancelEditing = [&] {
        QMetaObject::invokeMethod(
            shown,
            [&] {
                shown->apply(props);
                ++reloads;
            },
            Qt::QueuedConnection);
    };
    ExpandedItemList list(images, props, callbacks);
    shown = &list;
    list.resize(480, 300);
    showActive(list);

    const QString edited = QStringLiteral("n6");
    props.activeEditingItemID = edited;
    list.apply(props);
    props.activeEditingItemID.reset();
    ExpandedItemCard *card = nullptr;
    for (ExpandedItemCard *each : list.cards()) {
        if (each->props().item.id == edited)
            card = each;
    }
    ASSERT_TRUE(card && card->editor());
    ASSERT_TRUE(QTest::qWaitFor([&] { return card->editor()->hasFocus(); }));
    QScrollBar *bar = list.verticalScrollBar();
    bar->setValue(card->y() - list.viewport()->height() + 40);
    ASSERT_GT(card->geometry().bottom() - bar->value(), list.viewport()->height()) << "the card is partly out of view";

    QTest::keyClick(card->editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(card->editor(), Qt::Key_Backspace);
    QTest::keyClick(card->editor(), Qt::Key_Return);
    QTest::keyClick(card->editor(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reloads == 1; }));

    const auto expectOnlyTheRows = [&] {
        // Read from the widgets themselves, top to bottom, not from the list's own account of them.
        QList<QWidget *> rows = list.widget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        rows.removeIf([](const QWidget *row) { return row->isHidden(); });
        std::ranges::stable_sort(rows, {}, [](const QWidget *row) { return row->y(); });
        QStringList seen;
        for (const QWidget *row : rows) {
            if (const auto *each = qobject_cast<const ExpandedItemCard *>(row))
                seen.append(each->props().item.id);
            else if (const auto *title = qobject_cast<const TextLabel *>(row))
                seen.append(title->props().text);
        }
        EXPECT_EQ(seen, QStringList{QStringLiteral("SEARCH RESULTS")} + ids(lists.searchResults));
    };
    expectOnlyTheRows();
    const auto *focused = qobject_cast<const ExpandedItemCard *>(QApplication::focusWidget());
    EXPECT_TRUE(focused && focused->props().item.id == edited) << "the keyboard is back on the edited card";
    list.apply(props);
    expectOnlyTheRows();
}

TEST_F(ExpandedContextViewTest, APreviewedImageLiesOverTheCardAndClosesFromTheDimmedArea)
{
    ExpandedContextView::Props value = props();
    value.previewedMediaItem = media(QStringLiteral("m"));
    value.previewedMediaItem->note.content = QStringLiteral("Whiteboard");
    ExpandedContextView &expanded = view(value);
    expanded.show();
    MediaPreviewOverlay *preview = expanded.mediaPreview();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->geometry(), expanded.rect());
    EXPECT_FALSE(preview->showsImage()) << "a file that is gone shows the thumbnail";
    EXPECT_EQ(preview->titleLabel()->props().text, QStringLiteral("Whiteboard"));

    QTest::mouseClick(preview->sheet(), Qt::LeftButton, {}, preview->sheet()->rect().center());
    EXPECT_TRUE(calls.isEmpty()) << "a click on the sheet keeps it open";
    QTest::mouseClick(preview, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(calls, QStringList{QStringLiteral("close preview")});

    value.previewedMediaItem.reset();
    expanded.apply(value);
    EXPECT_TRUE(preview->isHidden());
}

TEST(MediaPreviewOverlayTest, ImagesFitTheBoxKeepingTheirProportions)
{
    const QSizeF portrait = MediaPreviewOverlay::displaySize(QSizeF(1000, 3000));
    EXPECT_NEAR(portrait.width(), 133.3, 0.1);
    EXPECT_EQ(portrait.height(), 400);
    EXPECT_EQ(MediaPreviewOverlay::displaySize(QSizeF(100, 50)), QSizeF(620, 310));
    EXPECT_EQ(MediaPreviewOverlay::title(item(QStringLiteral("m"), NoteType::media, QString())), QStringLiteral("Image"));
}

// --- The preview panel's content ---

TEST(MediaPreviewPanelViewTest, TitleFactsAndButtons)
{
    MediaItem image = media(QStringLiteral("m"));
    image.note.content = QStringLiteral("  \n ");
    EXPECT_EQ(MediaPreviewPanelView::title(image.note), QStringLiteral("Image"));
    image.note.content = QStringLiteral("  Whiteboard  ");
    EXPECT_EQ(MediaPreviewPanelView::title(image.note), QStringLiteral("Whiteboard"));

    EXPECT_EQ(MediaPreviewPanelView::metadataLine(image, now), QStringLiteral("5 min. ago"));
    image.attachment.width = 1920;
    image.attachment.fileSize = 2100000;
    EXPECT_EQ(MediaPreviewPanelView::metadataLine(image, now), QStringLiteral("2.1 MB \u2022 5 min. ago"));
    image.attachment.height = 1080;
    EXPECT_EQ(MediaPreviewPanelView::metadataLine(image, now),
              QStringLiteral("1920 \u00D7 1080 \u2022 2.1 MB \u2022 5 min. ago"));

    QStringList calls;
    MediaPreviewPanelView view({image, std::nullopt, QSizeF(100, 50), now},
                               {[&] { calls.append(QStringLiteral("copy")); },
                                [&] { calls.append(QStringLiteral("reveal")); },
                                [&] { calls.append(QStringLiteral("open")); },
                                [&] { calls.append(QStringLiteral("close")); }});
    view.resize(640, 480);
    view.show();
    EXPECT_EQ(view.imageCanvas()->minimumSize(), QSize(220 + 36, 180 + 36)) << "the placeholder's least size";
    QStringList titles;
    for (CapsuleButton *button : view.actionButtons()) {
        titles.append(button->props().text);
        button->click();
    }
    EXPECT_EQ(titles, (QStringList{"Copy image", "Show in Folder", "Open", "Close"}));
    EXPECT_EQ(calls, (QStringList{"copy", "reveal", "open", "close"}));
    // Over the image, 14 inside its top trailing corner, a round 28 by 28 close button named for
    // screen readers.
    SymbolButton *close = view.closeButton();
    ASSERT_TRUE(close);
    EXPECT_EQ(view.findChildren<SymbolButton *>().size(), 1);
    EXPECT_EQ(close->size(), QSize(28, 28));
    EXPECT_TRUE(close->isVisible());
    const QWidget *area = view.imageArea()->parentWidget();
    EXPECT_EQ(close->geometry().topRight(), QPoint(area->width() - 1 - 14, 14));
    EXPECT_EQ(close->accessibleName(), QStringLiteral("Close"));
    close->click();
    EXPECT_EQ(calls.last(), QStringLiteral("close"));

    QImage picture(40, 20, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    view.apply({image, picture, QSizeF(0.2, 900), now});
    EXPECT_EQ(view.imageCanvas()->minimumSize(), QSize(1 + 36, 900 + 36)) << "never under 1 point, stretched";

    // An image as large as the visible area: its margin gives way instead of cutting it.
    const QSize visible = view.imageArea()->viewport()->size();
    view.apply({image, picture, QSizeF(visible), now});
    EXPECT_EQ(view.imageCanvas()->minimumSize(), visible);
}

} // namespace
} // namespace tallowmark
