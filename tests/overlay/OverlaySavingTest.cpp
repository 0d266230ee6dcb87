#include "OverlayControllerFixture.h"

#include "store/DatabaseConnection.h"
#include "store/DatabaseQueue.h"
#include "views/ComposerRules.h"

using namespace tallowmark;

namespace {

class OverlaySavingTest : public OverlayControllerFixture {
protected:
    QString editorId() { return store.contexts->getOrCreateContext(editor).id; }

    std::vector<NoteRecord> storedItems() { return store.notes->getAllNotesForContext(editorId()); }

    // In one of the card's lists.
    bool listed(const QString &id) const
    {
        for (const NoteList *list : {&controller->recentItems(), &controller->recentTaskItems(), &controller->linkItems()}) {
            if (std::any_of(list->begin(), list->end(), [&](const NoteRecord &item) { return item.id == id; }))
                return true;
        }
        return false;
    }

    // A website context as the browser reports it.
    static ResolvedContext website(const std::optional<QString> &tabTitle, const std::optional<QString> &iconPath)
    {
        ResolvedContext context = TemporaryStore::resolved(QStringLiteral("browser_domain:docs.example.com"),
                                                           QStringLiteral("docs.example.com"),
                                                           AppContextType::browserDomain, QStringLiteral("firefox"),
                                                           QStringLiteral("Firefox"));
        context.browserURL = QUrl(QStringLiteral("https://docs.example.com/guide?session=1"));
        context.browserDomain = QStringLiteral("docs.example.com");
        context.browserTitle = tabTitle;
        context.iconPath = iconPath;
        return context;
    }

    // The card opened again over a store without items, for the next case of a table.
    bool reopenOverNoItems(const ResolvedContext &context)
    {
        controller->hideOverlay();
        store.manager->queue()->write([](DatabaseConnection &db) { db.execute("DELETE FROM notes"); });
        return open(context, context);
    }

    const ResolvedContext editor = app(QStringLiteral("com.example.editor"), QStringLiteral("Editor"));
};

} // namespace

TEST_F(OverlaySavingTest, ReturnAndCtrlReturnSaveByTab)
{
    enum class Key { returnKey, ctrlReturn };
    struct Case {
        const char *intent;
        QuickCardTab tab;
        Key key;
        QString draft;
        std::optional<NoteType> stored; // the kind of the one item stored, if any
        QString content;
        std::optional<QString> url;
        std::optional<QString> status;
        bool hint;
        QuickCardTab tabAfter;
        QString draftAfter;
    };
    const QString plain = QStringLiteral("Call Ann about the release");
    const Case cases[] = {
        {"a note", QuickCardTab::notes, Key::returnKey, QStringLiteral("  Buy milk \n"), NoteType::note,
         QStringLiteral("Buy milk"), std::nullopt, QStringLiteral("Note saved"), false, QuickCardTab::notes, {}},
        {"a task selects its tab", QuickCardTab::tasks, Key::returnKey, plain, NoteType::task, plain, std::nullopt,
         QStringLiteral("Task added"), false, QuickCardTab::tasks, {}},
        {"Ctrl+Return makes a task and keeps the tab", QuickCardTab::notes, Key::ctrlReturn, plain, NoteType::task,
         plain, std::nullopt, QStringLiteral("Task added"), false, QuickCardTab::notes, {}},
        {"Ctrl+Return on the links tab is a task too", QuickCardTab::links, Key::ctrlReturn, plain, NoteType::task,
         plain, std::nullopt, QStringLiteral("Task added"), false, QuickCardTab::links, {}},
        {"a typed link keeps the words around it", QuickCardTab::links, Key::returnKey,
         QStringLiteral("notes on example.org/path today"), NoteType::link, QStringLiteral("notes on  today"),
         QStringLiteral("https://example.org/path"), QStringLiteral("Link saved"), false, QuickCardTab::links, {}},
        {"the words after an address are the content", QuickCardTab::links, Key::returnKey,
         QStringLiteral("https://example.com/a b"), NoteType::link, QStringLiteral("b"),
         QStringLiteral("https://example.com/a"), QStringLiteral("Link saved"), false, QuickCardTab::links, {}},
        {"only an address", QuickCardTab::links, Key::returnKey, QStringLiteral("https://example.com/a%20b?q=1"),
         NoteType::link, QStringLiteral("https://example.com/a%20b?q=1"), QStringLiteral("https://example.com/a%20b?q=1"),
         QStringLiteral("Link saved"), false, QuickCardTab::links, {}},
        {"an address typed in capitals is stored as typed", QuickCardTab::links, Key::returnKey,
         QStringLiteral("HTTPS://Example.com"), NoteType::link, QStringLiteral("HTTPS://Example.com"),
         QStringLiteral("HTTPS://Example.com"), QStringLiteral("Link saved"), false, QuickCardTab::links, {}},
        {"text without a link on the links tab", QuickCardTab::links, Key::returnKey, QStringLiteral("no link here"),
         std::nullopt, {}, std::nullopt, QStringLiteral("Paste a URL to save a link."), true, QuickCardTab::links,
         QStringLiteral("no link here")},
        {"an empty links tab", QuickCardTab::links, Key::returnKey, QStringLiteral("  "), std::nullopt, {},
         std::nullopt, QStringLiteral("Paste a URL to save a link."), true, QuickCardTab::links, QStringLiteral("  ")},
        {"the media tab without an image", QuickCardTab::media, Key::returnKey, QStringLiteral("caption"),
         std::nullopt, {}, std::nullopt, QStringLiteral("Paste an image to save media."), true, QuickCardTab::media,
         QStringLiteral("caption")},
        {"blank notes show nothing", QuickCardTab::notes, Key::returnKey, QStringLiteral(" \n "), std::nullopt, {},
         std::nullopt, std::nullopt, false, QuickCardTab::notes, QStringLiteral(" \n ")},
        {"blank tasks show nothing", QuickCardTab::tasks, Key::ctrlReturn, QString(), std::nullopt, {}, std::nullopt,
         std::nullopt, false, QuickCardTab::tasks, {}},
        // Refused, never destroyed: the text may be the user's own.
        {"our own log line is refused and kept", QuickCardTab::notes, Key::returnKey,
         QStringLiteral("[TallowMarkOverlay] opened mode=quickCard trigger=hotCorner"), std::nullopt, {},
         std::nullopt, ComposerRefusals::diagnosticTextSkippedMessage, true, QuickCardTab::notes,
         QStringLiteral("[TallowMarkOverlay] opened mode=quickCard trigger=hotCorner")},
        {"log words are refused on the links tab too", QuickCardTab::links, Key::returnKey,
         QStringLiteral("source=menu trigger=x https://example.com"), std::nullopt, {}, std::nullopt,
         ComposerRefusals::diagnosticTextSkippedMessage, true, QuickCardTab::links,
         QStringLiteral("source=menu trigger=x https://example.com")},
        {"a task of log words is refused and kept", QuickCardTab::notes, Key::ctrlReturn,
         QStringLiteral("check source= and trigger= in the config"), std::nullopt, {}, std::nullopt,
         ComposerRefusals::diagnosticTextSkippedMessage, true, QuickCardTab::notes,
         QStringLiteral("check source= and trigger= in the config")},
        {"one log word alone is a note", QuickCardTab::notes, Key::returnKey, QStringLiteral("set trigger=3"),
         NoteType::note, QStringLiteral("set trigger=3"), std::nullopt, QStringLiteral("Note saved"), false,
         QuickCardTab::notes, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.intent);
        ASSERT_TRUE(reopenOverNoItems(editor));
        controller->setQuickCardTab(c.tab);
        controller->setDraftNote(c.draft);
        const int focus = controller->inputFocusRequest();

        if (c.key == Key::returnKey)
            controller->saveDraftFromView();
        else
            controller->saveTaskFromView();

        const std::vector<NoteRecord> items = storedItems();
        if (c.stored) {
            ASSERT_EQ(items.size(), 1u);
            EXPECT_EQ(items[0].type, *c.stored);
            EXPECT_EQ(items[0].content, c.content);
            EXPECT_EQ(items[0].url, c.url);
            EXPECT_EQ(controller->selectedItemID(), items[0].id);
            EXPECT_TRUE(listed(items[0].id)) << "the lists were read again";
        } else {
            EXPECT_TRUE(items.empty());
        }
        EXPECT_EQ(controller->saveStatusMessage(), c.status);
        if (c.status) {
            EXPECT_EQ(controller->saveStatusColor(), c.hint ? CardStatusLine::hintColor()
                                                            : CardStatusLine::successColor());
        }
        EXPECT_EQ(controller->quickCardTab(), c.tabAfter);
        EXPECT_EQ(controller->draftNote(), c.draftAfter);
        const bool refused = c.status == ComposerRefusals::diagnosticTextSkippedMessage;
        EXPECT_EQ(controller->inputFocusRequest() > focus, c.stored.has_value() || refused)
            << "saves and refusals give the composer the keyboard again; hints do not";
        EXPECT_FALSE(controller->storageErrorMessage());
    }
}

TEST_F(OverlaySavingTest, TextLongerThanAnItemHoldsIsRefusedAndKept)
{
    const qsizetype limit = ComposerRules::maximumItemTextLength;
    const struct {
        const char *intent;
        QuickCardTab tab;
        QString draft;
        bool stored;
    } cases[] = {
        {"a note at the limit", QuickCardTab::notes, QString(limit, QLatin1Char('a')), true},
        {"a note past it", QuickCardTab::notes, QString(limit + 1, QLatin1Char('a')), false},
        {"ten megabytes pasted", QuickCardTab::notes, QString(10 * 1024 * 1024, QLatin1Char('a')), false},
        {"a task past it", QuickCardTab::tasks, QString(limit + 1, QLatin1Char('t')), false},
        {"a link with a long comment", QuickCardTab::links,
         QStringLiteral("https://example.com/ ") + QString(limit, QLatin1Char('c')), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.intent);
        ASSERT_TRUE(reopenOverNoItems(editor));
        controller->setQuickCardTab(c.tab);
        controller->setDraftNote(c.draft);

        controller->saveDraftFromView();

        EXPECT_EQ(storedItems().size(), c.stored ? 1u : 0u);
        if (!c.stored) {
            EXPECT_EQ(controller->draftNote(), c.draft) << "the text stays in the composer";
            EXPECT_EQ(controller->saveStatusMessage(), ComposerRefusals::textTooLongMessage);
            EXPECT_EQ(controller->saveStatusColor(), CardStatusLine::hintColor());
        }
    }

    // An edit in the expanded card is refused the same way and leaves the item as it was.
    controller->setQuickCardTab(QuickCardTab::notes);
    controller->setDraftNote(QStringLiteral("short"));
    controller->saveDraftFromView();
    const std::vector<NoteRecord> before = storedItems();
    ASSERT_EQ(before.size(), 1u);
    EXPECT_FALSE(controller->updateItemFromView(before[0], QString(limit + 1, QLatin1Char('e'))));
    EXPECT_EQ(storedItems()[0].content, QStringLiteral("short"));
    EXPECT_EQ(controller->saveStatusMessage(), ComposerRefusals::textTooLongMessage);

    // A paste the composer refused says why and leaves the draft alone.
    controller->setDraftNote(QStringLiteral("draft"));
    controller->refusePasteTooLongFromView();
    EXPECT_EQ(controller->saveStatusMessage(), ComposerRefusals::pasteTooLongMessage);
    EXPECT_EQ(controller->draftNote(), QStringLiteral("draft"));
}

// "Your text is kept." holds past the hide: a refused text comes back at the next opening on its
// context, as a failed save's draft does.
TEST_F(OverlaySavingTest, ARefusedTextSurvivesTheHide)
{
    const struct {
        const char *intent;
        QuickCardTab tab;
        QString draft;
        QString status;
    } cases[] = {
        {"a note too long", QuickCardTab::notes, QString(ComposerRules::maximumItemTextLength + 15, QLatin1Char('a')),
         ComposerRefusals::textTooLongMessage},
        {"a link with a comment too long", QuickCardTab::links,
         QStringLiteral("https://example.com/ ") + QString(ComposerRules::maximumItemTextLength, QLatin1Char('c')),
         ComposerRefusals::textTooLongMessage},
        {"text that reads like our log", QuickCardTab::notes, QStringLiteral("source=hotCorner trigger=x"),
         ComposerRefusals::diagnosticTextSkippedMessage},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.intent);
        ASSERT_TRUE(reopenOverNoItems(editor));
        controller->setQuickCardTab(c.tab);
        controller->setDraftNote(c.draft);
        controller->saveDraftFromView();
        ASSERT_EQ(controller->saveStatusMessage(), c.status);

        controller->handleEscapeFromView();
        ASSERT_FALSE(controller->isShowingOrPresenting());
        ASSERT_TRUE(open(editor, editor));
        EXPECT_EQ(controller->draftNote(), c.draft);
        EXPECT_EQ(controller->saveStatusMessage(), ComposerDraft::keptDraftRestoredMessage);
        controller->clearDraft();
    }

    // A text the user emptied is not kept.
    controller->setDraftNote(QStringLiteral("source=hotCorner trigger=x"));
    controller->saveDraftFromView();
    controller->setDraftNote(QString());
    controller->hideOverlay();
    ASSERT_TRUE(open(editor, editor));
    EXPECT_TRUE(controller->draftNote().isEmpty());
}

TEST_F(OverlaySavingTest, DiagnosticTextAndPlaceholders)
{
    const struct {
        const char *text;
        bool refused;
    } drafts[] = {
        {"[tallowmarkoverlay] anything", true},
        {"  ScreenFrame={{0, 0}, {1440, 900}}", true},
        {"the panelframe is {{1, 2}}", true},
        {"source=hotCorner and trigger=x", true},
        {"ResolutionSource=window", true},
        {"trigger= only", false},
        {"a note about screens", false},
        {"   ", false},
    };
    for (const auto &d : drafts)
        EXPECT_EQ(ComposerRefusals::isInternalDiagnosticDraft(QString::fromUtf8(d.text)), d.refused) << d.text;

    ResolvedContext global = TemporaryStore::resolved(QStringLiteral("global"), QStringLiteral("Everywhere"),
                                                      AppContextType::global);
    const struct {
        ResolvedContext context;
        QuickCardTab tab;
        const char *placeholder;
    } placeholders[] = {
        {editor, QuickCardTab::notes, "Write a note for this app..."},
        {project(QStringLiteral("my-app")), QuickCardTab::links, "Paste a link for this project..."},
        {website(std::nullopt, std::nullopt), QuickCardTab::tasks, "Add a task for this website..."},
        {global, QuickCardTab::tasks, "Add a task..."},
        {editor, QuickCardTab::media, "Paste an image to save media..."},
    };
    for (const auto &p : placeholders) {
        controller->hideOverlay();
        ASSERT_TRUE(open(p.context, p.context));
        controller->setQuickCardTab(p.tab);
        EXPECT_EQ(controller->quickCardPlaceholder(), QString::fromUtf8(p.placeholder));
    }
}

TEST_F(OverlaySavingTest, AnEditedTaskIsUpdatedInPlaceFromAnyTab)
{
    ASSERT_TRUE(open(editor, editor));
    const NoteRecord task = store.notes->createNote(editorId(), QStringLiteral("Draft the plan"), NoteType::task);
    controller->loadItemsForCurrentDatabaseContext(false);

    controller->selectQuickItemFromView(task);
    EXPECT_EQ(controller->draftNote(), QStringLiteral("Draft the plan"));
    EXPECT_EQ(controller->quickCardTab(), QuickCardTab::notes) << "picking does not switch the tab";
    controller->setDraftNote(QStringLiteral("Draft the plan by Friday"));
    controller->saveDraftFromView();

    const std::vector<NoteRecord> items = storedItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].id, task.id);
    EXPECT_EQ(items[0].type, NoteType::task);
    EXPECT_EQ(items[0].content, QStringLiteral("Draft the plan by Friday"));
    EXPECT_EQ(controller->saveStatusMessage(), QStringLiteral("Task added"));
    EXPECT_EQ(controller->quickCardTab(), QuickCardTab::tasks);

    // The edit is over: the next text is a new item.
    controller->setDraftNote(QStringLiteral("Another"));
    controller->saveDraftFromView();
    EXPECT_EQ(storedItems().size(), 2u);
}

TEST_F(OverlaySavingTest, AnEditWhoseItemWasDeletedElsewhereKeepsTheTextAndSaysSo)
{
    ASSERT_TRUE(open(editor, editor));
    const NoteRecord note = store.notes->createNote(editorId(), QStringLiteral("Old text"), NoteType::note);
    controller->selectQuickItemFromView(note);
    controller->setDraftNote(QStringLiteral("Carefully rewritten text"));
    controller->parts().statusLine.show(QStringLiteral("Copied"), CardStatusLine::successColor());

    store.notes->deleteNote(note.id); // a data clear or an import, elsewhere
    controller->saveDraftFromView();

    EXPECT_EQ(controller->draftNote(), QStringLiteral("Carefully rewritten text"));
    EXPECT_EQ(controller->storageErrorMessage(), CardErrorLine::editedItemGoneMessage);
    EXPECT_FALSE(controller->saveStatusMessage()) << "never reported as saved";
    EXPECT_TRUE(storedItems().empty());
    EXPECT_EQ(linesContaining(QStringLiteral("save failed itemId=") + note.id
                              + QStringLiteral(" error=the item no longer exists")),
              1);

    // Return again keeps the words as a new note.
    controller->saveDraftFromView();
    const std::vector<NoteRecord> items = storedItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].content, QStringLiteral("Carefully rewritten text"));
    EXPECT_EQ(controller->saveStatusMessage(), QStringLiteral("Note saved"));
}

TEST_F(OverlaySavingTest, AStoreFailureKeepsTheDraftAndClearsTheStatusLine)
{
    ASSERT_TRUE(open(editor, editor));
    controller->parts().statusLine.show(QStringLiteral("Copied"), CardStatusLine::successColor());
    // The stored context goes away under the card: the insert fails by its foreign key.
    store.manager->queue()->write([](DatabaseConnection &db) { db.execute("DELETE FROM contexts"); });

    controller->setDraftNote(QStringLiteral("keep me"));
    controller->saveDraftFromView();
    EXPECT_EQ(controller->storageErrorMessage(), QStringLiteral("Couldn’t save this item. Try again."));
    EXPECT_FALSE(controller->saveStatusMessage());
    EXPECT_EQ(controller->draftNote(), QStringLiteral("keep me"));

    controller->setQuickCardTab(QuickCardTab::links);
    controller->setDraftNote(QStringLiteral("example.com"));
    controller->saveDraftFromView();
    EXPECT_EQ(controller->storageErrorMessage(), QStringLiteral("Couldn’t save this link. Try again."));
    EXPECT_EQ(controller->draftNote(), QStringLiteral("example.com"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM notes"), 0);
}

TEST_F(OverlaySavingTest, TheCurrentPageIsSavedWithItsTabTitleAndIcon)
{
    const struct {
        const char *intent;
        std::optional<QString> tabTitle;
        QString draft;
        QString title;
        QString content;
        QString draftAfter;
    } cases[] = {
        {"tab title, address as content", QStringLiteral(" The Guide "), QString(), QStringLiteral("The Guide"),
         QStringLiteral("https://docs.example.com/guide?session=1"), QString()},
        {"blank tab title: the display title", QStringLiteral("  "), QStringLiteral("read this"),
         QStringLiteral("docs.example.com"), QStringLiteral("read this"), QString()},
        // Not stored with the page, and not destroyed either.
        {"diagnostic text is left out of the page and kept", QStringLiteral("The Guide"),
         QStringLiteral("source=a trigger=b"), QStringLiteral("The Guide"),
         QStringLiteral("https://docs.example.com/guide?session=1"), QStringLiteral("source=a trigger=b")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.intent);
        ASSERT_TRUE(reopenOverNoItems(website(c.tabTitle, QStringLiteral("/icons/docs.png"))));
        ASSERT_TRUE(controller->canSaveCurrentPage());
        controller->setDraftNote(c.draft);
        controller->saveCurrentPageFromView();

        const std::vector<NoteRecord> items = store.notes->getLinks(controller->databaseContext()->id);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].linkTitle, c.title);
        EXPECT_EQ(items[0].content, c.content);
        EXPECT_EQ(items[0].faviconPath, QStringLiteral("/icons/docs.png"));
        EXPECT_EQ(items[0].domain, QStringLiteral("docs.example.com"));
        EXPECT_EQ(controller->quickCardTab(), QuickCardTab::links);
        EXPECT_EQ(controller->saveStatusMessage(), QStringLiteral("Page saved"));
        EXPECT_EQ(controller->draftNote(), c.draftAfter);
    }
    EXPECT_EQ(linesContaining(QStringLiteral("url=https://docs.example.com/\u2026 domain=")), 3)
        << "log lines carry no query, and the path shortened";

    // An app context has no page to save.
    controller->hideOverlay();
    ASSERT_TRUE(open(editor, editor));
    EXPECT_FALSE(controller->canSaveCurrentPage());
    controller->saveCurrentPageFromView();
    EXPECT_EQ(controller->storageErrorMessage(),
              QStringLiteral("Website detection unavailable. TallowMark will save to the browser app instead."));
}

TEST_F(OverlaySavingTest, ALinkSavedOfflineKeepsTheTitleAndIconItWasSavedWith)
{
    // No address answers: every look-up fails as a network error.
    const ResolvedContext page = website(QStringLiteral("The Guide"), QStringLiteral("/icons/docs.png"));
    ASSERT_TRUE(open(page, page));
    controller->saveCurrentPageFromView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return linesContaining(QStringLiteral("link metadata not found")) == 1; }));

    const std::vector<NoteRecord> items = store.notes->getLinks(controller->databaseContext()->id);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].linkTitle, QStringLiteral("The Guide"));
    EXPECT_EQ(items[0].faviconPath, QStringLiteral("/icons/docs.png"));
    EXPECT_FALSE(http.requestedUrls().isEmpty()) << "the look-up did ask";
}

TEST_F(OverlaySavingTest, AFoundTitleReplacesTheSavedOneAndAMissingIconKeepsItsOwn)
{
    // "www." is dropped for the look-up; the page itself is asked at its own address.
    http.setBody(QUrl(QStringLiteral("https://www.example.com/story")),
                 "<html><head><title>A Story Worth Reading</title></head></html>");
    ASSERT_TRUE(open(editor, editor));
    controller->setQuickCardTab(QuickCardTab::links);
    controller->setDraftNote(QStringLiteral("www.example.com/story"));
    controller->saveDraftFromView();
    const NoteRecord saved = store.notes->getLinks(editorId()).front();
    EXPECT_EQ(saved.linkTitle, QStringLiteral("Example")) << "the site's name until the page's own is found";

    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return store.notes->getLinks(editorId()).front().linkTitle == QStringLiteral("A Story Worth Reading"); }));
    EXPECT_EQ(store.notes->getLinks(editorId()).front().faviconPath, std::nullopt);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return !controller->linkItems().empty()
            && controller->linkItems().front().linkTitle == QStringLiteral("A Story Worth Reading");
    })) << "the card's list follows";
    for (const QUrl &url : http.requestedUrls()) {
        if (url.path().contains(QLatin1String("favicon"))) {
            EXPECT_TRUE(url.query().contains(QLatin1String("domain=example.com"))) << url.toString().toStdString();
        }
    }
}
