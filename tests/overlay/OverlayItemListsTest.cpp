#include "OverlayControllerFixture.h"

#include "store/DatabaseConnection.h"
#include "store/DatabaseQueue.h"

#include <QDir>
#include <QImage>

#include <sqlite3.h>

using namespace tallowmark;

namespace {

class OverlayItemListsTest : public OverlayControllerFixture {
protected:
    QString contextId(const ResolvedContext &context) { return store.contexts->getOrCreateContext(context).id; }

    NoteRecord addItem(const QString &context, NoteType type, const QString &content)
    {
        store.clock.advance(1);
        if (type == NoteType::link)
            return store.notes->createLink(context, content, QStringLiteral("https://example.com/") + content,
                                           QStringLiteral("example.com"), content, std::nullopt);
        return store.notes->createNote(context, content, type);
    }

    NoteRecord addMedia(const QString &context, const QString &caption)
    {
        store.clock.advance(1);
        const NoteRecord item = store.notes->createMedia(context, caption);
        store.attachments->createAttachment(item.id, context, QStringLiteral("/tmp/") + caption + QStringLiteral(".png"),
                                            std::nullopt, QStringLiteral("image/png"), 10, 10, 100);
        return item;
    }

    static QStringList contents(const NoteList &items)
    {
        QStringList result;
        for (const NoteRecord &item : items)
            result.append(item.content);
        return result;
    }

    // The read transactions the call begins on the store's connection, on any thread.
    int readTransactionsOf(const std::function<void()> &call)
    {
        int begun = 0;
        const auto record = [](unsigned, void *context, void *statement, void *) -> int {
            if (QByteArray(sqlite3_sql(static_cast<sqlite3_stmt *>(statement))).startsWith("BEGIN DEFERRED"))
                ++*static_cast<int *>(context);
            return 0;
        };
        DatabaseQueue &queue = *store.manager->queue();
        queue.read([&](DatabaseConnection &db) { sqlite3_trace_v2(db.handle(), SQLITE_TRACE_STMT, record, &begun); });
        call();
        queue.read([](DatabaseConnection &db) { sqlite3_trace_v2(db.handle(), 0, nullptr, nullptr); });
        // The read that stops the count begins one itself.
        return begun - 1;
    }

    const ResolvedContext editor = app(QStringLiteral("com.example.editor"), QStringLiteral("Editor"));
    const ResolvedContext mail = app(QStringLiteral("org.example.mail"), QStringLiteral("Mail"));
};

} // namespace

TEST_F(OverlayItemListsTest, AProjectIsStoredAndLinkedOnceOnItsFirstOpening)
{
    const ResolvedContext repo = project(QStringLiteral("my-app"));
    ASSERT_TRUE(open(repo, repo));
    controller->hideOverlay();
    ASSERT_TRUE(open(repo, repo));

    EXPECT_EQ(count("SELECT COUNT(*) FROM contexts WHERE key = 'project:my-app'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM projects WHERE name = 'my-app'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM context_project_links"), 1);
    EXPECT_EQ(linesContaining(QStringLiteral("resolved context key=project:my-app databaseContextId=")), 2);
}

TEST_F(OverlayItemListsTest, EachTabShowsItsOwnFirstTwentyRows)
{
    const QString id = contextId(editor);
    for (int i = 0; i < 25; ++i)
        addItem(id, NoteType::link, QStringLiteral("link%1").arg(i));
    const NoteRecord pinnedLink = addItem(id, NoteType::link, QStringLiteral("pinned link"));
    store.notes->pinNote(pinnedLink.id, true);
    addItem(id, NoteType::note, QStringLiteral("a note"));
    const NoteRecord pinnedTask = addItem(id, NoteType::task, QStringLiteral("pinned task"));
    store.notes->pinNote(pinnedTask.id, true);
    addMedia(id, QStringLiteral("picture"));

    ASSERT_TRUE(open(editor, editor));
    EXPECT_EQ(contents(controller->quickCardRecentItems()), QStringList{QStringLiteral("a note")});
    controller->setQuickCardTab(QuickCardTab::links);
    const NoteList rows = controller->quickCardRecentItems();
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_EQ(rows[0].content, QStringLiteral("pinned link"));
    EXPECT_EQ(rows[1].content, QStringLiteral("link24"));
    controller->setQuickCardTab(QuickCardTab::tasks);
    EXPECT_EQ(contents(controller->quickCardRecentItems()), QStringList{QStringLiteral("pinned task")});
    controller->setQuickCardTab(QuickCardTab::media);
    EXPECT_EQ(contents(controller->quickCardRecentItems()), QStringList{QStringLiteral("picture")});
    EXPECT_EQ(controller->mediaAttachmentsByNoteID().size(), 1);

    // The quick card reads only its rows; the expanded view reads its full lists.
    EXPECT_TRUE(controller->allItems().empty());
    controller->transition(OverlayMode::expandedContext);
    EXPECT_EQ(controller->allItems().size(), 29u);
    EXPECT_EQ(controller->linkItems().size(), 26u);
    EXPECT_EQ(contents(controller->pinnedItems()),
              (QStringList{QStringLiteral("pinned task"), QStringLiteral("pinned link")}));
    EXPECT_EQ(contents(controller->openTasks()), QStringList{QStringLiteral("pinned task")});
    EXPECT_EQ(linesContaining(QStringLiteral("loaded recent count=1 contextId=") + id), 2);
}

// The context's row and every list of the card come from one read of the store: they show one
// state of it, and the opening pays for one transaction, not one for each list.
TEST_F(OverlayItemListsTest, AnOpeningReadsTheRowAndEveryListInOneTransaction)
{
    const QString editorId = contextId(editor);
    addItem(editorId, NoteType::note, QStringLiteral("a note"));
    addItem(editorId, NoteType::task, QStringLiteral("a task"));
    addItem(editorId, NoteType::link, QStringLiteral("a-link"));
    addMedia(editorId, QStringLiteral("a picture"));

    EXPECT_EQ(readTransactionsOf([&] { ASSERT_TRUE(open(editor, editor)); }), 1);
    EXPECT_EQ(contents(controller->recentItems()), QStringList{QStringLiteral("a note")});
    EXPECT_EQ(contents(controller->recentTaskItems()), QStringList{QStringLiteral("a task")});
    EXPECT_EQ(contents(controller->linkItems()), QStringList{QStringLiteral("a-link")});
    EXPECT_EQ(contents(controller->recentMediaItems()), QStringList{QStringLiteral("a picture")});
    EXPECT_EQ(controller->mediaAttachmentsByNoteID().size(), 1);

    EXPECT_EQ(readTransactionsOf([&] { controller->loadItemsForCurrentDatabaseContext(false); }), 1) << "a reload";
    EXPECT_EQ(contents(controller->recentMediaItems()), QStringList{QStringLiteral("a picture")});
}

TEST_F(OverlayItemListsTest, AStoreFailureKeepsTheCardOpenWithTheMessage)
{
    UnavailableStore broken;
    OverlayWindowController::Services services{source,          *broken.contexts, *broken.notes, *broken.attachments,
                                               *broken.projects, media,            links,         icons,
                                               screens,          panels,           pasteboard,    workspace};
    OverlayWindowController unavailable(services, {});

    ASSERT_TRUE(unavailable.openOverlay(editor, editor, OverlayTriggerSource::menuBar, HotCorner::bottomRight));
    EXPECT_EQ(unavailable.presentationState(), OverlayPresentationState::openQuickCard);
    EXPECT_EQ(unavailable.storageErrorMessage(), QStringLiteral("Local storage unavailable. Try restarting TallowMark."));
    EXPECT_FALSE(unavailable.databaseContext());
    EXPECT_TRUE(unavailable.recentItems().empty());
    EXPECT_FALSE(unavailable.ensureDatabaseContextReady()) << "tried again, still unavailable";
    EXPECT_EQ(linesContaining(QStringLiteral("storage unavailable error=Local storage unavailable.")), 2);
}

TEST_F(OverlayItemListsTest, AFailedReadAfterASwitchNeverShowsTheOtherContextsItems)
{
    const QString editorId = contextId(editor);
    addItem(editorId, NoteType::note, QStringLiteral("editor note"));
    addMedia(editorId, QStringLiteral("editor picture"));
    const QString mailId = contextId(mail);
    addItem(mailId, NoteType::note, QStringLiteral("mail note"));
    addMedia(mailId, QStringLiteral("mail picture"));
    ASSERT_TRUE(open(editor, editor));
    ASSERT_EQ(controller->recentMediaItems().size(), 1u);

    // Media can no longer be read; the earlier lists still can.
    store.manager->queue()->write([](DatabaseConnection &db) { db.execute("DROP TABLE attachments"); });

    // The same context: lists that could not be read keep what they showed.
    controller->loadItemsForCurrentDatabaseContext(false);
    EXPECT_EQ(controller->recentMediaItems().size(), 1u);
    EXPECT_TRUE(controller->storageErrorMessage());
    EXPECT_EQ(linesContaining(QStringLiteral("load items failed error=")), 1);

    // Another context: what could not be read is emptied, not left from the editor.
    source.publish(mail);
    settle();
    controller->switchToCurrentContext();
    EXPECT_EQ(contents(controller->recentItems()), QStringList{QStringLiteral("mail note")});
    EXPECT_TRUE(controller->recentMediaItems().empty());
    EXPECT_TRUE(controller->mediaItems().empty());
    EXPECT_TRUE(controller->mediaAttachmentsByNoteID().isEmpty());
    EXPECT_EQ(controller->storageErrorMessage(), QStringLiteral("Local storage unavailable. Try restarting TallowMark."));
}

TEST_F(OverlayItemListsTest, SearchTakesTheTextLiterallyAndOnlyWhenItHoldsSomething)
{
    const QString id = contextId(editor);
    addItem(id, NoteType::note, QStringLiteral("it's here"));
    addItem(id, NoteType::note, QStringLiteral("other"));
    ASSERT_TRUE(open(editor, editor));
    controller->transition(OverlayMode::expandedContext);

    controller->setSearchQuery(QStringLiteral("it's"));
    EXPECT_EQ(contents(controller->searchResults()), QStringList{QStringLiteral("it's here")});
    controller->setSearchQuery(QStringLiteral("' OR '1'='1"));
    EXPECT_TRUE(controller->searchResults().empty()) << "the text is a bound value, never SQL";
    EXPECT_EQ(count("SELECT COUNT(*) FROM notes"), 2);

    controller->setSearchQuery(QStringLiteral("other"));
    ASSERT_EQ(controller->searchResults().size(), 1u);
    controller->setSearchQuery(QStringLiteral("   "));
    EXPECT_TRUE(controller->searchResults().empty());
    controller->setSearchQuery(QStringLiteral("other"));
    controller->loadItemsForCurrentDatabaseContext(false);
    EXPECT_EQ(controller->searchResults().size(), 1u) << "a reload searches again";
}

TEST_F(OverlayItemListsTest, TheArchiveShortcutArchivesTheSelectedRowOfAnyTab)
{
    const QString id = contextId(editor);
    const NoteRecord link = addItem(id, NoteType::link, QStringLiteral("a link"));
    addItem(id, NoteType::note, QStringLiteral("a note"));
    ASSERT_TRUE(open(editor, editor));

    controller->setSelectedItemID(QStringLiteral("not listed"));
    panels.overlayCallbacks.onArchiveSelectedPressed();
    EXPECT_EQ(count("SELECT COUNT(*) FROM notes WHERE archived_at IS NOT NULL"), 0);

    controller->setQuickCardTab(QuickCardTab::links);
    controller->setSelectedItemID(link.id);
    panels.overlayCallbacks.onArchiveSelectedPressed();
    EXPECT_EQ(count("SELECT COUNT(*) FROM notes WHERE archived_at IS NOT NULL"), 1);
    EXPECT_TRUE(controller->linkItems().empty());
}

TEST_F(OverlayItemListsTest, ArchivingForgetsWhatShowedTheItem)
{
    const QString id = contextId(editor);
    const NoteRecord picture = addMedia(id, QStringLiteral("picture"));
    ASSERT_TRUE(open(editor, editor));
    controller->setPreviewedMediaNoteID(picture.id);
    controller->parts().mediaPreview.makePanelIfNeeded().orderFrontRegardless();
    controller->parts().mediaPreview.setShownItemID(picture.id);

    controller->archiveItemFromView(picture);

    EXPECT_FALSE(controller->previewedMediaNoteID());
    EXPECT_FALSE(controller->parts().mediaPreview.shownItemID());
    EXPECT_FALSE(panels.previewPanel->isShown());
    EXPECT_TRUE(controller->mediaItems().empty());
}

TEST_F(OverlayItemListsTest, AWebsiteContextShowsItsCachedFaviconWhenItsStoredIconIsGone)
{
    ResolvedContext site = TemporaryStore::resolved(QStringLiteral("domain:example.com"), QStringLiteral("Example"),
                                                    AppContextType::browserDomain);
    site.browserURL = QUrl(QStringLiteral("https://example.com/page"));
    site.browserDomain = QStringLiteral("example.com");
    const ContextRecord row = store.contexts->getOrCreateContext(site);
    store.contexts->updateIconPath(row.id, QStringLiteral("/nonexistent/icon.png"));
    QDir().mkpath(icons.cacheDirectory());
    const QString cached = QDir(icons.cacheDirectory()).filePath(QStringLiteral("example.com.png"));
    QImage favicon(16, 16, QImage::Format_ARGB32);
    favicon.fill(Qt::blue);
    ASSERT_TRUE(favicon.save(cached));

    ASSERT_TRUE(open(site, site));

    EXPECT_EQ(linesContaining(QStringLiteral("website favicon load failed contextId=") + row.id), 1);
    EXPECT_EQ(linesContaining(QStringLiteral("website favicon repaired from cache contextId=") + row.id), 1);
    ASSERT_TRUE(controller->lockedOverlayContext()->displayIcon);
    EXPECT_EQ(controller->lockedOverlayContext()->iconPath, cached);
    EXPECT_EQ(controller->currentLiveContext().iconPath, cached);
    EXPECT_EQ(store.contexts->getOrCreateContext(site).iconPath, cached);
    EXPECT_EQ(controller->databaseContext()->iconPath, cached);
}

TEST_F(OverlayItemListsTest, AWebsiteWithoutAnyFaviconKeepsItsFallback)
{
    ResolvedContext site = TemporaryStore::resolved(QStringLiteral("domain:nowhere.test"), QStringLiteral("Nowhere"),
                                                    AppContextType::browserDomain);
    site.browserURL = QUrl(QStringLiteral("https://nowhere.test/"));
    site.browserDomain = QStringLiteral("nowhere.test");
    ASSERT_TRUE(open(site, site));
    EXPECT_EQ(controller->recentItems().size(), 0u) << "the lists do not wait for the network";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return linesContaining(QStringLiteral("website favicon unavailable; fallback remains contextId=")) == 1; }));
    EXPECT_FALSE(controller->lockedOverlayContext()->displayIcon);
}

// Nothing is written between the trigger and the card holding the keyboard: the row, its last-seen
// time, a project and its link follow in one transaction once the card holds it, or earlier when a
// save needs the row or the card closes first.
TEST_F(OverlayItemListsTest, AnOpeningWritesOnlyOnceTheCardHoldsTheKeyboard)
{
    const ResolvedContext repo = project(QStringLiteral("my-app"));
    const QString known = contextId(editor);
    addItem(known, NoteType::note, QStringLiteral("kept note"));
    DatabaseQueue &queue = *store.manager->queue();
    panels.overlayKeyAnswer = FakePanelSurface::KeyAnswer::later;

    const struct {
        const char *name;
        ResolvedContext context;
        std::function<void()> whileShown;
    } cases[] = {
        {"the keyboard granted", repo, [this] { panel().answerKeyRequest(true); }},
        {"a save first", repo,
         [this] {
             controller->setDraftNote(QStringLiteral("first thought"));
             controller->saveDraftFromView();
             EXPECT_EQ(count("SELECT COUNT(*) FROM notes WHERE content = 'first thought'"), 1);
         }},
        {"closed first", repo, [this] { controller->hideOverlay(); }},
        {"a known context, granted", editor, [this] { panel().answerKeyRequest(true); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        store.manager->queue()->write([](DatabaseConnection &db) {
            db.execute("DELETE FROM context_project_links");
            db.execute("DELETE FROM projects");
            db.execute("DELETE FROM contexts WHERE key = 'project:my-app'");
        });
        const qint64 writesBefore = queue.changeCounts().all;
        store.clock.advance(1000);

        ASSERT_TRUE(open(c.context, c.context));
        EXPECT_EQ(queue.changeCounts().all, writesBefore) << "no row written yet";
        ASSERT_TRUE(controller->databaseContext());
        const QString shownId = controller->databaseContext()->id;
        EXPECT_EQ(controller->recentItems().size(), c.context == editor ? 1u : 0u);

        c.whileShown();
        settle();
        const auto rows = queue.read([&](DatabaseConnection &db) {
            return db.fetchAll<ContextRecord>("SELECT * FROM contexts WHERE key = ?", {c.context.contextKey});
        });
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].id, shownId) << "the row the card showed";
        EXPECT_EQ(rows[0].lastSeenAt, store.clock.now());
        if (c.context == repo) {
            EXPECT_EQ(count("SELECT COUNT(*) FROM projects WHERE name = 'my-app'"), 1);
            EXPECT_EQ(count("SELECT COUNT(*) FROM context_project_links"), 1);
        }
        controller->hideOverlay();
    }
}
