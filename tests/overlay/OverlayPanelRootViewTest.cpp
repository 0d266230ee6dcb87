// The panel's root view over the real controller, with the platform faked: what a user types, pastes
// and presses reaches the store and comes back on the card.
#include "OverlayControllerFixture.h"

#include "overlay/OverlayPanelRootView.h"
#include "store/ClipboardImageService.h"
#include "support/MediaImageFixtures.h"
#include "support/QueuedCallCount.h"
#include "views/CardCrossFade.h"
#include "views/ExpandedItemCard.h"
#include "views/ExpandedItemList.h"
#include "views/InlineEditField.h"
#include "views/MediaComposerView.h"
#include "views/MediaPreviewOverlay.h"
#include "views/OverlayComposerField.h"
#include "views/OverlayItemRow.h"
#include "views/SearchBar.h"
#include "views/TextLabel.h"
#include "views/ViewEnvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>

using namespace tallowmark;

namespace {

QStringList contents(const QList<OverlayItemRow *> &rows)
{
    QStringList result;
    for (const OverlayItemRow *row : rows)
        result.append(row->props().item.content);
    return result;
}

QStringList contents(const QList<ExpandedItemCard *> &cards)
{
    QStringList result;
    for (const ExpandedItemCard *card : cards)
        result.append(card->props().item.content);
    return result;
}

class OverlayPanelRootViewTest : public OverlayControllerFixture {
protected:
    void SetUp() override { ViewEnvironment::setMotionEnabled(false); }
    void TearDown() override { ViewEnvironment::setMotionEnabled(false); }

    // Opens the card on the editor's context and shows the root view in an active window.
    OverlayPanelRootView &openCard()
    {
        EXPECT_TRUE(open(editor, editor));
        m_root = std::make_unique<OverlayPanelRootView>(*controller, [] { return false; });
        m_root->resize(720, 560);
        m_root->show();
        m_root->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_root.get()));
        return *m_root;
    }

    CaptureTextView *quickComposer() const { return m_root->quickCard().composer()->textView(); }

    // Waits until the root view has drawn what the controller holds: a sanitized build on a loaded
    // machine took over two seconds to draw a long context's pages.
    template <typename Condition>
    static bool eventually(Condition condition)
    {
        return QTest::qWaitFor(condition, 10000);
    }

    // Escape that reaches the panel: no editor holds the keyboard (an inline editor or a caption
    // takes Escape for itself first).
    void pressEscape()
    {
        if (QWidget *focus = QApplication::focusWidget())
            focus->clearFocus();
        QTest::keyClick(m_root.get(), Qt::Key_Escape);
        QCoreApplication::processEvents();
    }

    QString contextId() const { return controller->databaseContext()->id; }

    const ResolvedContext editor = app(QStringLiteral("com.example.editor"), QStringLiteral("Editor"));
    std::unique_ptr<OverlayPanelRootView> m_root;
};

TEST_F(OverlayPanelRootViewTest, ANoteTypedAndReturnAppearsAsARowAndTheDraftClears)
{
    openCard();
    ASSERT_TRUE(eventually([&] { return quickComposer()->hasFocus(); }));
    QTest::keyClicks(quickComposer(), QStringLiteral("buy oat milk"));
    EXPECT_EQ(controller->draftNote(), QStringLiteral("buy oat milk"));

    QTest::keyClick(quickComposer(), Qt::Key_Return);
    // Emptied at once, so what is typed right after starts a new draft.
    EXPECT_TRUE(quickComposer()->toPlainText().isEmpty());
    EXPECT_TRUE(controller->draftNote().isEmpty());
    QTest::keyClicks(quickComposer(), QStringLiteral("next"));
    EXPECT_EQ(controller->draftNote(), QStringLiteral("next"));
    EXPECT_TRUE(eventually([&] { return contents(m_root->quickCard().rows()) == QStringList{"buy oat milk"}; }));
    EXPECT_EQ(m_root->quickCard().size(), controller->quickCardSize());
}

TEST_F(OverlayPanelRootViewTest, ReopeningKeepsTheContextsRowsAndAnotherContextShowsItsOwnAtTheFirstFrame)
{
    OverlayPanelRootView &root = openCard();
    for (const QString &text : {QStringLiteral("first"), QStringLiteral("second")}) {
        controller->setDraftNote(text);
        controller->saveDraftFromView();
    }
    ASSERT_TRUE(eventually([&] { return root.quickCard().rows().size() == 2; }));
    const QList<OverlayItemRow *> rows = root.quickCard().rows();
    QList<QPointer<OverlayItemRow>> alive;
    for (OverlayItemRow *row : rows)
        alive.append(row);
    const auto reopen = [&](const ResolvedContext &context) {
        root.hide();
        controller->hideOverlay();
        settle();
        ASSERT_TRUE(open(context, context));
        root.show();
    };

    // The same context again: its rows, and the text laid out in them, are kept across the hide.
    reopen(editor);
    EXPECT_EQ(root.quickCard().rows(), rows);
    for (const QPointer<OverlayItemRow> &row : alive)
        EXPECT_FALSE(row.isNull());
    EXPECT_EQ(contents(root.quickCard().rows()), (QStringList{"second", "first"}));

    // Another context: shown with its own title and list, with no turn of the loop for the old ones.
    const ResolvedContext browser = app(QStringLiteral("com.example.browser"), QStringLiteral("Browser"));
    reopen(browser);
    EXPECT_EQ(root.quickCard().props().context.contextKey, browser.contextKey);
    EXPECT_TRUE(root.quickCard().rows().isEmpty());
    EXPECT_TRUE(alive.first().isNull()) << "the other context's rows are let go";
}

// What the controller changes while the card is hidden (its hide, the next opening's state) is
// drawn by the showing, with no turn of the event loop spent on the hidden card.
TEST_F(OverlayPanelRootViewTest, AHiddenCardIsDrawnByItsShowingWithoutAQueuedCall)
{
    QueuedCallCount queued;
    OverlayPanelRootView &root = openCard();
    settle();
    root.installEventFilter(&queued);

    root.hide();
    controller->hideOverlay();
    const ResolvedContext browser = app(QStringLiteral("com.example.browser"), QStringLiteral("Browser"));
    ASSERT_TRUE(open(browser, browser));
    settle();
    EXPECT_EQ(queued.count, 0);
    EXPECT_EQ(root.quickCard().props().context.contextKey, editor.contextKey) << "hidden, the card waits";

    root.show();
    EXPECT_EQ(root.quickCard().props().context.contextKey, browser.contextKey);
    controller->setQuickCardTabFromView(QuickCardTab::tasks);
    EXPECT_TRUE(eventually([&] { return root.quickCard().props().selectedTab == QuickCardTab::tasks; }))
        << "shown, a change is drawn in the next turn";
}

TEST_F(OverlayPanelRootViewTest, CtrlReturnSavesATask)
{
    openCard();
    ASSERT_TRUE(eventually([&] { return quickComposer()->hasFocus(); }));
    QTest::keyClicks(quickComposer(), QStringLiteral("call the plumber"));
    QTest::keyClick(quickComposer(), Qt::Key_Return, Qt::ControlModifier);
    const std::vector<NoteRecord> tasks = store.notes->getOpenTasks(contextId());
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].content, QStringLiteral("call the plumber"));
    EXPECT_TRUE(eventually([&] { return quickComposer()->toPlainText().isEmpty(); }));
}

TEST_F(OverlayPanelRootViewTest, APastedImageShowsTheImageComposerAndReturnSavesIt)
{
    openCard();
    ASSERT_TRUE(eventually([&] { return quickComposer()->hasFocus(); }));
    auto *data = new QMimeData;
    data->setData(QStringLiteral("image/png"),
                  MediaImageFixtures::encoded(MediaImageFixtures::twoColourImage({40, 30}, Qt::red, Qt::blue), "png"));
    QGuiApplication::clipboard()->setMimeData(data);
    QTest::keyClick(quickComposer(), Qt::Key_V, Qt::ControlModifier);

    ASSERT_TRUE(eventually([&] {
        const MediaComposerView *media = m_root->quickCard().mediaComposer();
        return media && media->isVisible();
    }));
    MediaCaptionTextView *caption = m_root->quickCard().mediaComposer()->captionView();
    ASSERT_TRUE(eventually([&] { return caption->hasFocus(); }));
    QTest::keyClicks(caption, QStringLiteral("error dialog"));
    QTest::keyClick(caption, Qt::Key_Return);

    ASSERT_TRUE(eventually([&] {
        const QList<OverlayItemRow *> rows = m_root->quickCard().rows();
        return rows.size() == 1 && rows[0]->props().item.type == NoteType::media;
    }));
    EXPECT_EQ(m_root->quickCard().rows()[0]->props().item.content, QStringLiteral("error dialog"));
    EXPECT_TRUE(m_root->quickCard().mediaComposer()->isHidden());
    EXPECT_TRUE(m_root->quickCard().composer()->isVisible());
}

// While a pasted image's bytes come, its place shows "Receiving…"; the image then takes it.
TEST_F(OverlayPanelRootViewTest, AnImageOnItsWayShowsReceivingInItsPlace)
{
    openCard();
    ASSERT_TRUE(eventually([&] { return quickComposer()->hasFocus(); }));
    const auto title = [&] {
        const MediaComposerView *media = m_root->quickCard().mediaComposer();
        QStringList texts;
        if (media && media->isVisible()) {
            for (const TextLabel *label : media->findChildren<TextLabel *>())
                texts << label->props().text;
        }
        return texts;
    };
    controller->receivingPastedImageFromView(true);
    ASSERT_TRUE(eventually([&] { return title().contains(QStringLiteral("Receiving…")); })) << title().join(u'|').toStdString();

    const QImage image = MediaImageFixtures::twoColourImage({40, 30}, Qt::red, Qt::blue);
    controller->handlePasteImageFromView({QUuid::createUuid(), MediaImageFixtures::encoded(image, "png"), image,
                                          QStringLiteral("image/png"), QStringLiteral("png"), 40, 30, std::nullopt});
    controller->receivingPastedImageFromView(false);
    EXPECT_TRUE(eventually([&] { return title().contains(QStringLiteral("Image ready to save")); }));
}

TEST_F(OverlayPanelRootViewTest, TheExpandedViewsSearchNarrowsTheList)
{
    openCard();
    for (const char *text : {"apple pie recipe", "banana bread", "apple cider"}) {
        store.clock.advance(1);
        store.notes->createNote(contextId(), QString::fromUtf8(text), NoteType::note);
    }
    controller->transition(OverlayMode::expandedContext);
    ExpandedItemList *list = m_root->expandedView().itemList();
    ASSERT_TRUE(eventually([&] { return m_root->expandedView().isVisible() && list->cards().size() == 3; }));
    EXPECT_TRUE(m_root->quickCard().isHidden());

    QTest::keyClicks(m_root->expandedView().searchBar()->field(), QStringLiteral("apple"));
    EXPECT_EQ(controller->searchQuery(), QStringLiteral("apple"));
    EXPECT_TRUE(eventually([&] {
        return list->sectionTitles() == QStringList{QStringLiteral("Search Results")} && list->cards().size() == 2;
    }));
    EXPECT_TRUE(contents(list->cards()).contains(QStringLiteral("apple cider")));

    QTest::keyClicks(m_root->expandedView().searchBar()->field(), QStringLiteral("zz"));
    EXPECT_TRUE(eventually([&] { return list->emptyStateTitle() == QStringLiteral("No matches here."); }));
}

// A long context is read and drawn a page at a time, and every item is reached by scrolling.
TEST_F(OverlayPanelRootViewTest, ALongContextIsReadAPageAtATimeAsTheUserScrolls)
{
    openCard();
    const int total = 260;
    for (int index = 0; index < total; ++index) {
        store.clock.advance(1);
        store.notes->createNote(contextId(), QStringLiteral("note %1").arg(index), NoteType::note);
    }
    controller->transition(OverlayMode::expandedContext);
    EXPECT_EQ(std::ssize(controller->allItems()), CardLists::expandedFirstPage);
    ExpandedItemList *list = m_root->expandedView().itemList();
    ASSERT_TRUE(eventually([&] { return list->entryCount() == 1 + CardLists::expandedFirstPage; }));

    QScrollBar *bar = list->verticalScrollBar();
    ASSERT_TRUE(eventually([&] {
        bar->setValue(bar->maximum());
        return list->cards().size() == total;
    }));
    EXPECT_EQ(list->cards().last()->props().item.content, QStringLiteral("note 0"));

    // Back in the quick card and out again: the first page only.
    controller->transition(OverlayMode::quickCard);
    controller->transition(OverlayMode::expandedContext);
    EXPECT_EQ(std::ssize(controller->allItems()), CardLists::expandedFirstPage);
}

TEST_F(OverlayPanelRootViewTest, AnInlineEditSavesOnReturnAndCancelsOnEscape)
{
    openCard();
    const NoteRecord note = store.notes->createNote(contextId(), QStringLiteral("draft plan"), NoteType::note);
    controller->transition(OverlayMode::expandedContext);
    ExpandedItemList *list = m_root->expandedView().itemList();
    ASSERT_TRUE(eventually([&] { return list->cards().size() == 1 && list->cards()[0]->isVisible(); }));

    // A click on the text opens the editor on the stored text.
    ExpandedItemCard *card = list->cards()[0];
    QTest::mouseClick(card, Qt::LeftButton, {}, card->cardLayout().content.center().toPoint());
    EXPECT_EQ(controller->selectedItemID(), note.id);
    ASSERT_TRUE(eventually([&] { return card->editor() && card->editor()->hasFocus(); }));
    QTest::keyClick(card->editor(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(card->editor(), QStringLiteral(" v2"));
    QTest::keyClick(card->editor(), Qt::Key_Return);
    EXPECT_EQ(store.notes->getAllNotesForContext(contextId())[0].content, QStringLiteral("draft plan v2"));
    EXPECT_TRUE(eventually([&] { return !list->cards()[0]->editor(); }));
    EXPECT_EQ(contents(list->cards()), QStringList{QStringLiteral("draft plan v2")});

    // Escape in the editor ends the edit without storing, and the card stays open.
    card = list->cards()[0];
    QTest::mouseClick(card, Qt::LeftButton, {}, card->cardLayout().content.center().toPoint());
    ASSERT_TRUE(eventually([&] { return card->editor() && card->editor()->hasFocus(); }));
    QTest::keyClicks(card->editor(), QStringLiteral(" abandoned"));
    QTest::keyClick(card->editor(), Qt::Key_Escape);
    EXPECT_FALSE(controller->activeInlineEditingItemID());
    EXPECT_EQ(controller->selectedItemID(), note.id) << "cancelling keeps the selection";
    EXPECT_EQ(controller->presentationState(), OverlayPresentationState::openExpanded);
    EXPECT_EQ(store.notes->getAllNotesForContext(contextId())[0].content, QStringLiteral("draft plan v2"));
    EXPECT_TRUE(eventually([&] { return !list->cards()[0]->editor(); }));
}

TEST_F(OverlayPanelRootViewTest, EscapeClosesThePreviewThenThePendingImageThenTheEditThenThePanel)
{
    openCard();
    const NoteRecord image = addImage(mediaFolder("Attachments") + QStringLiteral("/whiteboard.png"));
    const NoteRecord note = store.notes->createNote(contextId(), QStringLiteral("plan"), NoteType::note);
    controller->transition(OverlayMode::expandedContext);
    QMimeData pasted;
    pasted.setData(QStringLiteral("image/png"),
                   MediaImageFixtures::encoded(MediaImageFixtures::twoColourImage({8, 8}, Qt::red, Qt::blue), "png"));
    controller->handlePasteImageFromView(ClipboardImageService().imagePayload(pasted).value());
    controller->setActiveInlineEditingItemID(note.id);
    controller->openMediaPreviewFromView(image);
    ExpandedContextView &expanded = m_root->expandedView();
    ASSERT_TRUE(eventually([&] { return expanded.mediaPreview() && expanded.mediaPreview()->isVisible(); }));
    ASSERT_TRUE(controller->pendingMedia());
    ASSERT_EQ(controller->activeInlineEditingItemID(), note.id);

    pressEscape();
    EXPECT_FALSE(controller->previewedMediaNoteID());
    EXPECT_TRUE(controller->pendingMedia());
    EXPECT_TRUE(eventually([&] { return expanded.mediaPreview()->isHidden(); }));

    pressEscape();
    EXPECT_FALSE(controller->pendingMedia());
    EXPECT_EQ(controller->activeInlineEditingItemID(), note.id);

    pressEscape();
    EXPECT_FALSE(controller->activeInlineEditingItemID());
    EXPECT_EQ(controller->presentationState(), OverlayPresentationState::openExpanded);

    pressEscape();
    EXPECT_EQ(controller->presentationState(), OverlayPresentationState::closed);
    EXPECT_EQ(hides, 1);
}

// Fault mended: once one search had the keyboard, every later expansion raced the composer for it.
TEST_F(OverlayPanelRootViewTest, TheSearchFieldTakesTheKeyboardOnlyForANewRequestAcrossShowings)
{
    openCard();
    // The request itself makes the expanded card, which must still serve it.
    controller->focusSearchFromView();
    ASSERT_TRUE(eventually([&] {
        return m_root->shownMode() == OverlayMode::expandedContext
            && m_root->expandedView().searchBar()->field()->hasFocus();
    }));
    QLineEdit *search = m_root->expandedView().searchBar()->field();

    controller->transition(OverlayMode::quickCard);
    ASSERT_TRUE(eventually([&] { return quickComposer()->hasFocus(); }));
    controller->transition(OverlayMode::expandedContext);
    CaptureTextView *composer = m_root->expandedView().composer()->textView();
    EXPECT_TRUE(eventually([&] { return composer->hasFocus(); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(search->hasFocus());

    // A hide and a new opening do not bring the old request back either.
    controller->hideOverlay();
    ASSERT_TRUE(open(editor, editor));
    controller->transition(OverlayMode::expandedContext);
    EXPECT_TRUE(eventually([&] { return composer->hasFocus(); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(search->hasFocus());
}

TEST_F(OverlayPanelRootViewTest, SwitchingCardsCrossFadesThem)
{
    ViewEnvironment::setMotionEnabled(true);
    OverlayPanelRootView &root = openCard();
    controller->transition(OverlayMode::expandedContext);
    ASSERT_TRUE(eventually([&] { return CardCrossFade::running(root) != nullptr; }));
    EXPECT_TRUE(root.quickCard().isHidden());
    EXPECT_TRUE(root.expandedView().isVisible()) << "live underneath, holding the keyboard";
    EXPECT_TRUE(eventually([&] { return CardCrossFade::running(root) == nullptr; }));
    EXPECT_FALSE(root.expandedView().graphicsEffect());
}

TEST(OverlayPanelRootViewRulesTest, DerivedInputs)
{
    const struct {
        AppContextType type;
        const char *pill;
    } cases[] = {{AppContextType::app, "App"},
                 {AppContextType::project, "Project"},
                 {AppContextType::browserDomain, "Website"},
                 {AppContextType::browserURL, "Website"},
                 {AppContextType::global, "Global"}};
    for (const auto &c : cases)
        EXPECT_EQ(OverlayPanelRootView::contextPillText(c.type), QString::fromUtf8(c.pill));

    MediaItem item;
    item.note.id = QStringLiteral("m1");
    EXPECT_EQ(OverlayPanelRootView::previewedMediaItem({item}, QStringLiteral("m1")), item);
    EXPECT_EQ(OverlayPanelRootView::previewedMediaItem({item}, QStringLiteral("gone")), std::nullopt);
    EXPECT_EQ(OverlayPanelRootView::previewedMediaItem({item}, std::nullopt), std::nullopt);
}

} // namespace
