#include "DashboardFixtures.h"
#include "dashboard/DashboardController.h"
#include "dashboard/DashboardDataLoader.h"
#include "dashboard/DashboardHandoffActions.h"
#include "dashboard/DashboardSidebarRows.h"
#include "platform/FileManager.h"
#include "store/DatabaseSchema.h"
#include "store/MediaStorageService.h"
#include "store/MemoryChangeNotifier.h"
#include "store/RowId.h"
#include "store/StoreProblem.h"
#include "store/StoreRecoveryAction.h"
#include "support/FakePasteboard.h"
#include "support/FakeWorkspace.h"
#include "support/RecordingSystemLog.h"
#include "support/TemporaryStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace tallowmark;
using namespace tallowmark::fixtures;

namespace {

const QString unavailableSentence = QStringLiteral("Local storage unavailable. Try restarting TallowMark.");

// The controller over a real store, with the clipboard and the desktop faked.
class DashboardControllerTest : public testing::Test {
protected:
    DashboardControllerTest()
        : m_fileManager(m_store.applicationSupportBase())
        , m_mediaStorage(m_fileManager)
        , m_loader(*m_store.contexts, *m_store.notes, *m_store.attachments)
        , m_handoff(m_pasteboard, m_workspace, m_mediaStorage)
        , m_controller(m_loader, *m_store.contexts, *m_store.notes, m_handoff, m_store.changes,
                       [this] { return m_verbose; })
    {
        m_context = m_store.makeContext(QStringLiteral("app:editor"));
    }

    NoteRecord add(const char *content, NoteType type = NoteType::note, const QString &contextId = {})
    {
        m_store.clock.advance(1000);
        return m_store.notes->createNote(contextId.isEmpty() ? m_context.id : contextId, QString::fromUtf8(content),
                                         type);
    }

    DashboardItem row(const QString &id) const
    {
        for (const DashboardItem &item : m_controller.dashboardItems()) {
            if (item.id() == id)
                return item;
        }
        ADD_FAILURE() << "no row " << id.toStdString();
        return {};
    }

    void refuseWrites(const char *table)
    {
        m_store.manager->queue()->write([&](DatabaseConnection &db) {
            db.execute(std::string("CREATE TRIGGER refuse_") + table + " BEFORE UPDATE ON " + table
                       + " BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
        });
    }

    // Runs what was posted to the event loop so far: queued reloads included.
    static void drainPostedEvents() { QCoreApplication::processEvents(); }

    TemporaryStore m_store;
    FileManager m_fileManager;
    MediaStorageService m_mediaStorage;
    FakePasteboard m_pasteboard;
    FakeWorkspace m_workspace;
    DashboardDataLoader m_loader;
    DashboardHandoffActions m_handoff;
    bool m_verbose = false;
    DashboardController m_controller;
    ContextRecord m_context;
    RecordingSystemLog m_log;
};

} // namespace

TEST_F(DashboardControllerTest, ShowingLoadsTheStoreInItsOrderWithCountsAndContexts)
{
    const NoteRecord first = add("first");
    const NoteRecord second = add("second", NoteType::task);
    m_store.notes->pinNote(first.id, true);

    m_controller.appear(std::nullopt);

    EXPECT_EQ(ids(m_controller.dashboardItems()), (QStringList{first.id, second.id}));
    EXPECT_EQ(m_controller.data().contextMemoryCounts.value(m_context.id), 2);
    EXPECT_EQ(m_controller.dashboardItems()[0].context->id, m_context.id);
    EXPECT_EQ(m_controller.currentPage().subtitle, QStringLiteral("2 memories across your workspace"));
    EXPECT_FALSE(m_controller.errorMessage());
}

TEST_F(DashboardControllerTest, AContextWithoutItemsIsSelectedFirstThenTheLoadFallsBackToAllMemory)
{
    add("kept");
    const ContextRecord empty = m_store.makeContext(QStringLiteral("app:empty"));
    m_controller.appear(DashboardSidebarSelection::context(m_context.id));
    EXPECT_EQ(m_controller.selection(), DashboardSidebarSelection::context(m_context.id));

    m_controller.appear(DashboardSidebarSelection::context(empty.id));
    EXPECT_EQ(m_controller.selection(), DashboardSidebarSelection::allNotes());
}

TEST_F(DashboardControllerTest, ArchivingTheLastItemOfTheShownContextMovesToAllMemory)
{
    const NoteRecord only = add("only");
    m_controller.appear(DashboardSidebarSelection::context(m_context.id));
    m_controller.archiveItem(row(only.id));
    EXPECT_EQ(m_controller.selection(), DashboardSidebarSelection::allNotes());
    EXPECT_TRUE(m_controller.dashboardItems().empty());
}

TEST_F(DashboardControllerTest, ALoadWhoseLaterReadFailsKeepsEverythingLoadedBefore)
{
    const NoteRecord before = add("before", NoteType::media);
    m_controller.appear(std::nullopt);
    const DashboardData loaded = m_controller.data();

    add("after");
    // The image read is the last of the four; contexts, items and counts read fine before it.
    m_store.manager->queue()->write([](DatabaseConnection &db) { db.execute("DROP TABLE attachments"); });
    m_controller.loadDashboardData();

    EXPECT_EQ(m_controller.data(), loaded) << "no new items beside old images, no new counts";
    EXPECT_EQ(ids(m_controller.dashboardItems()), QStringList{before.id});
    EXPECT_EQ(m_controller.errorMessage(), unavailableSentence);
    EXPECT_EQ(m_controller.currentPage().errorMessage, unavailableSentence);
    ASSERT_FALSE(m_log.standardOutput().isEmpty());
    EXPECT_TRUE(m_log.standardOutput().last().startsWith(QStringLiteral("[TallowMarkDashboard] load failed error=")));

    m_store.manager->queue()->write([](DatabaseConnection &db) { db.execute(DatabaseSchema::attachmentsTable()); });
    m_controller.loadDashboardData();
    EXPECT_FALSE(m_controller.errorMessage()) << "the next good load clears the sentence";
    EXPECT_EQ(m_controller.dashboardItems().size(), 2u);
}

TEST_F(DashboardControllerTest, AClosedStoreShowsTheSentenceOverEmptyLists)
{
    UnavailableStore closed;
    DashboardDataLoader loader(*closed.contexts, *closed.notes, *closed.attachments);
    DashboardController controller(loader, *closed.contexts, *closed.notes, m_handoff, closed.changes,
                                   [] { return false; });
    controller.appear(std::nullopt);
    EXPECT_TRUE(controller.dashboardItems().empty());
    EXPECT_EQ(controller.currentPage().errorMessage, unavailableSentence);

    controller.togglePin(item(note("N")));
    EXPECT_EQ(controller.errorMessage(), QStringLiteral("Couldn’t update the pin. Try again."));
    controller.renamePageContext(context("C"), QStringLiteral("   "));
    EXPECT_EQ(controller.errorMessage(), QStringLiteral("Couldn’t rename this context. Try again."));
}

TEST_F(DashboardControllerTest, ManyChangeNotificationsEndInOneLoad)
{
    m_controller.appear(std::nullopt);
    QSignalSpy loads(&m_controller, &DashboardController::loadFinished);

    for (int i = 0; i < 5; ++i)
        add("burst"); // each write posts the change notification
    EXPECT_EQ(loads.count(), 0) << "the reload is queued, not run inside the writer";
    ASSERT_TRUE(QTest::qWaitFor([&] { return loads.count() == 1; }));
    drainPostedEvents();
    EXPECT_EQ(loads.count(), 1);
    EXPECT_EQ(m_controller.dashboardItems().size(), 5u);
}

TEST_F(DashboardControllerTest, AReloadForAnItemChangeNeverUndoesALaterLoadOfTheAction)
{
    const NoteRecord first = add("first");
    m_controller.appear(std::nullopt);

    add("from the card");
    drainPostedEvents(); // the reload for the card's save starts reading on the worker
    m_controller.togglePin(row(first.id));
    m_controller.waitForBackgroundLoad();
    drainPostedEvents();

    EXPECT_EQ(m_controller.dashboardItems().size(), 2u);
    EXPECT_TRUE(row(first.id).note.pinned) << "the pin's own load is the newer one";
    EXPECT_EQ(m_controller.selectedItemId(), first.id);
}

TEST_F(DashboardControllerTest, AHiddenDashboardLoadsOnlyWhenShownAgain)
{
    m_controller.appear(std::nullopt);
    m_controller.disappear();
    QSignalSpy loads(&m_controller, &DashboardController::loadFinished);

    add("while hidden");
    add("also while hidden");
    drainPostedEvents();
    EXPECT_EQ(loads.count(), 0);
    EXPECT_TRUE(m_controller.dashboardItems().empty());

    m_controller.appear(std::nullopt);
    EXPECT_EQ(loads.count(), 1);
    EXPECT_EQ(m_controller.dashboardItems().size(), 2u);

    add("after showing again");
    ASSERT_TRUE(QTest::qWaitFor([&] { return loads.count() == 2; })) << "a reload queued while hidden blocks nothing";
}

TEST_F(DashboardControllerTest, AReloadThatBringsBackTheSameDataChangesNothing)
{
    add("stable");
    m_controller.appear(std::nullopt);
    QSignalSpy changes(&m_controller, &DashboardController::changed);
    QSignalSpy loads(&m_controller, &DashboardController::loadFinished);

    m_controller.loadDashboardData();
    EXPECT_EQ(loads.count(), 1);
    EXPECT_EQ(changes.count(), 0);

    add("new");
    m_controller.loadDashboardData();
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(DashboardControllerTest, PinningWritesLoadsOnceAndSelectsTheItem)
{
    const NoteRecord older = add("older");
    add("newer");
    m_controller.appear(std::nullopt);
    QSignalSpy loads(&m_controller, &DashboardController::loadFinished);
    QSignalSpy changes(&m_controller, &DashboardController::changed);

    m_controller.perform(DashboardItemAction::togglePin, row(older.id));
    drainPostedEvents();
    EXPECT_EQ(loads.count(), 0) << "the pin is shown without reading the whole on the window thread";
    EXPECT_EQ(changes.count(), 1);
    m_controller.waitForBackgroundLoad();
    drainPostedEvents();

    EXPECT_EQ(loads.count(), 1) << "the action's own load answers its change notification too";
    EXPECT_EQ(changes.count(), 1) << "the worker's read brings back what the pin showed";
    EXPECT_EQ(m_controller.selectedItemId(), older.id);
    EXPECT_EQ(m_controller.dashboardItems().front().id(), older.id) << "pinned items come first";
    EXPECT_TRUE(m_controller.dashboardItems().front().note.pinned);

    m_controller.togglePin(row(older.id));
    EXPECT_FALSE(row(older.id).note.pinned);
}

TEST_F(DashboardControllerTest, EditsKeepTheCountsAddedAndArchivedItemsMoveThemAndOtherWritesReadThemAgain)
{
    const NoteRecord first = add("first");
    add("second");
    m_controller.appear(std::nullopt);
    // Counts taken as they were share their storage with the ones read before; counts read again
    // do not.
    const auto keptAfter = [&](const std::function<void()> &action) {
        const QHash<QString, qint64> before = m_controller.data().contextMemoryCounts;
        action();
        drainPostedEvents();
        m_controller.waitForBackgroundLoad();
        return m_controller.data().contextMemoryCounts.isSharedWith(before);
    };
    const auto count = [&] { return m_controller.data().contextMemoryCounts.value(m_context.id); };

    EXPECT_TRUE(keptAfter([&] { m_controller.togglePin(row(first.id)); }));
    EXPECT_TRUE(keptAfter([&] { m_controller.updateItem(row(first.id), QStringLiteral("edited")); }));
    EXPECT_TRUE(keptAfter([&] { m_controller.renamePageContext(m_context, QStringLiteral("Editor")); }));
    EXPECT_EQ(count(), 2);

    // An import writes without a change notification.
    m_store.manager->queue()->write([&](DatabaseConnection &db) {
        NoteRecord imported = note("imported", NoteType::note, "from a backup");
        imported.contextId = m_context.id;
        db.insert(imported);
    });
    EXPECT_FALSE(keptAfter([&] { m_controller.togglePin(row(first.id)); }));
    EXPECT_EQ(count(), 3);

    // The quick card adds an item: one more for its context.
    EXPECT_FALSE(keptAfter([&] {
        add("from the card");
        m_controller.togglePin(row(first.id));
    }));
    EXPECT_EQ(count(), 4);

    // The quick card edits and pins: the reload on the worker keeps the counts.
    QSignalSpy loads(&m_controller, &DashboardController::loadFinished);
    EXPECT_TRUE(keptAfter([&] {
        m_store.notes->updateNote(first.id, QStringLiteral("edited in the card"));
        m_store.notes->pinNote(first.id, false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return loads.count() == 1; }));
    }));
    EXPECT_EQ(row(first.id).note.content, QStringLiteral("edited in the card"));

    // The quick card captures another context and adds an item there: one more for that context.
    const ContextRecord other = m_store.makeContext(QStringLiteral("app:other"));
    add("in another context", NoteType::note, other.id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return loads.count() == 2; }));
    EXPECT_EQ(m_controller.data().contextMemoryCounts.value(other.id), 1);
    EXPECT_EQ(count(), 4);

    // Archiving: one less; the last item of a context takes the context out of the counts.
    EXPECT_FALSE(keptAfter([&] { m_controller.archiveItem(row(first.id)); }));
    EXPECT_EQ(count(), 3);
    m_controller.archiveItem(row(m_controller.dashboardItems().front().id()));
    m_controller.archiveItem(row(m_controller.dashboardItems().front().id()));
    EXPECT_FALSE(m_controller.data().contextMemoryCounts.contains(other.id));
    EXPECT_EQ(m_controller.data().contextMemoryCounts, m_store.notes->getActiveItemCountsByContext());
}

TEST_F(DashboardControllerTest, TogglingATaskReopensItAndLeavesOtherKindsAlone)
{
    const NoteRecord task = add("task", NoteType::task);
    const NoteRecord plain = add("note");
    m_controller.appear(std::nullopt);

    m_controller.toggleTask(row(task.id));
    EXPECT_TRUE(row(task.id).note.completed);
    m_controller.toggleTask(row(task.id));
    EXPECT_FALSE(row(task.id).note.completed);

    QSignalSpy loads(&m_controller, &DashboardController::loadFinished);
    const DashboardItem before = row(plain.id);
    m_controller.toggleTask(before);
    EXPECT_EQ(loads.count(), 0);
    EXPECT_EQ(m_controller.selectedItemId(), task.id);
}

TEST_F(DashboardControllerTest, ArchivingClearsTheSelectionOnlyWhenItWasTheArchivedItem)
{
    const NoteRecord a = add("a");
    const NoteRecord b = add("b");
    m_controller.appear(std::nullopt);

    m_controller.selectItem(row(a.id));
    m_controller.archiveItem(row(b.id));
    EXPECT_EQ(m_controller.selectedItemId(), a.id);
    EXPECT_EQ(ids(m_controller.dashboardItems()), QStringList{a.id});

    m_controller.archiveItem(row(a.id));
    EXPECT_FALSE(m_controller.selectedItemId());
    EXPECT_TRUE(m_controller.dashboardItems().empty());
}

TEST_F(DashboardControllerTest, SavedTextIsTrimmedAndBlankTextIsStoredOnlyAsAnImageCaption)
{
    const NoteRecord text = add("text");
    const NoteRecord image = m_store.notes->createMedia(m_context.id, QStringLiteral("caption"));
    m_controller.appear(std::nullopt);

    m_controller.updateItem(row(text.id), QStringLiteral("  new text \n"));
    EXPECT_EQ(row(text.id).note.content, QStringLiteral("new text"));
    EXPECT_EQ(m_controller.selectedItemId(), text.id);

    m_controller.updateItem(row(text.id), QStringLiteral("   "));
    EXPECT_EQ(row(text.id).note.content, QStringLiteral("new text"));

    m_controller.updateItem(row(image.id), QStringLiteral("  \n"));
    EXPECT_EQ(row(image.id).note.content, QString());
    EXPECT_EQ(m_controller.selectedItemId(), image.id);
}

TEST_F(DashboardControllerTest, AFailedWriteShowsItsSentenceKeepsStateAndOnlyATextUpdateLogs)
{
    const NoteRecord text = add("text", NoteType::task);
    m_controller.appear(std::nullopt);
    m_controller.selectItem(row(text.id));
    refuseWrites("notes");
    QSignalSpy loads(&m_controller, &DashboardController::loadFinished);
    m_log.clear();

    const struct {
        std::function<void()> action;
        const char *sentence;
    } cases[] = {
        {[&] { m_controller.togglePin(row(text.id)); }, "Couldn’t update the pin. Try again."},
        {[&] { m_controller.toggleTask(row(text.id)); }, "Couldn’t update the task. Try again."},
        {[&] { m_controller.archiveItem(row(text.id)); }, "Couldn’t archive this item. Try again."},
        {[&] { m_controller.updateItem(row(text.id), QStringLiteral("new")); }, "Couldn’t save changes. Try again."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sentence);
        c.action();
        EXPECT_EQ(m_controller.errorMessage(), QString::fromUtf8(c.sentence));
        EXPECT_EQ(m_controller.selectedItemId(), text.id);
    }
    EXPECT_EQ(loads.count(), 0);
    EXPECT_EQ(m_log.standardOutput(),
              QStringList{QStringLiteral("[TallowMarkDashboard] update failed id=") + text.id
                          + QStringLiteral(" error=refused by the test")});
}

TEST_F(DashboardControllerTest, RenamingTrimsInTheStoreIgnoresBlanksAndReloads)
{
    add("item");
    m_controller.appear(std::nullopt);
    QSignalSpy loads(&m_controller, &DashboardController::loadFinished);

    m_controller.renamePageContext(m_context, QStringLiteral("  Design Work "));
    EXPECT_EQ(m_controller.data().contexts.front().title, QStringLiteral("Design Work"));
    m_controller.waitForBackgroundLoad();
    m_controller.renamePageContext(m_context, QStringLiteral("   "));
    EXPECT_EQ(m_controller.data().contexts.front().title, QStringLiteral("Design Work"));
    m_controller.waitForBackgroundLoad();
    EXPECT_EQ(loads.count(), 2) << "each rename reads the store again, on the worker";
    EXPECT_FALSE(m_controller.errorMessage());

    refuseWrites("contexts");
    m_controller.renamePageContext(m_context, QStringLiteral("Other"));
    EXPECT_EQ(m_controller.errorMessage(), QStringLiteral("Couldn’t rename this context. Try again."));
}

TEST_F(DashboardControllerTest, ChangingThePageClearsTheItemAndTheContextSearchButKeepsTheGlobalSearch)
{
    // A task: listed on the context's page and on Tasks.
    const NoteRecord a = add("a", NoteType::task);
    m_controller.appear(DashboardSidebarSelection::context(m_context.id));
    m_controller.selectItem(row(a.id));
    m_controller.setContextSearchQuery(QStringLiteral("x"));
    m_controller.setContextFilter(DashboardItemFilter::pinned);
    m_controller.setGlobalSearchQuery(QStringLiteral("global"));

    m_controller.setSelection(DashboardSidebarSelection::tasks());
    EXPECT_FALSE(m_controller.selectedItemId());
    EXPECT_EQ(m_controller.contextSearchQuery(), QString());
    EXPECT_EQ(m_controller.contextFilter(), DashboardItemFilter::all);
    EXPECT_EQ(m_controller.globalSearchQuery(), QStringLiteral("global"));

    m_controller.selectItem(row(a.id));
    m_controller.setSelection(DashboardSidebarSelection::tasks());
    EXPECT_EQ(m_controller.selectedItemId(), a.id) << "the same page is no change";
}

TEST_F(DashboardControllerTest, APageIgnoresActionsItHasNoUseFor)
{
    NoteRecord link = m_store.notes->createLink(m_context.id, QStringLiteral("x"), QStringLiteral("https://example.com"),
                                                QStringLiteral("example.com"), QStringLiteral("Example"), std::nullopt);
    m_controller.appear(DashboardSidebarSelection::tasks());
    // Tasks lists no link; the action is refused by the page whatever item it names.
    m_controller.perform(DashboardItemAction::openLink, DashboardItem{link, std::nullopt, std::nullopt});
    EXPECT_TRUE(m_workspace.openedURLs.isEmpty());

    m_controller.setSelection(DashboardSidebarSelection::links());
    m_controller.perform(DashboardItemAction::openLink, row(link.id));
    EXPECT_EQ(m_workspace.openedURLs, QList<QUrl>{QUrl(QStringLiteral("https://example.com"))});
}

// The dashboard loads the first 1000 items; its count lines count what is stored, not what it
// loaded, while no search narrows them.
TEST_F(DashboardControllerTest, CountLinesCountWhatIsStoredBeyondTheLoadLimit)
{
    const QString other = m_store.makeContext(QStringLiteral("app:other")).id;
    m_store.manager->requireQueue()->write([&](DatabaseConnection &db) {
        const auto insert = [&](int count, const char *type, int completed, const QString &context) {
            for (int i = 0; i < count; ++i) {
                db.execute("INSERT INTO notes (id, context_id, type, content, format, pinned, completed, created_at, "
                           "updated_at) VALUES (?, ?, ?, 'x', 'plain', 0, ?, '2025-01-01 00:00:00.000', "
                           "'2025-01-01 00:00:00.000')",
                           {newRowId(), context, QString::fromLatin1(type), qint64(completed)});
            }
        };
        insert(900, "note", 0, m_context.id);
        insert(60, "task", 0, m_context.id);
        insert(20, "task", 1, other);
        insert(23, "link", 0, other);
    });

    m_controller.appear(std::nullopt);
    m_controller.waitForBackgroundLoad();
    ASSERT_EQ(m_controller.dashboardItems().size(), std::size_t(DashboardDataLoader::itemLimit));

    const struct {
        DashboardSidebarSelection selection;
        const char *countLine;
    } pages[] = {
        {DashboardSidebarSelection::allNotes(), "1003 memories across your workspace"},
        {DashboardSidebarSelection::tasks(), "60 open · 20 completed"},
        {DashboardSidebarSelection::links(), "23 saved links from your contexts"},
        {DashboardSidebarSelection::media(), "0 visual memories across your contexts"},
        {DashboardSidebarSelection::context(other), "43 memories"},
    };
    for (const auto &page : pages) {
        SCOPED_TRACE(page.countLine);
        m_controller.setSelection(page.selection);
        // A context page goes on with when it was last seen.
        EXPECT_EQ(m_controller.currentPage().subtitle.section(QStringLiteral(" · Last seen"), 0, 0),
                  QString::fromUtf8(page.countLine));
    }
    const DashboardUtilityCounts sidebar =
        DashboardSidebarRows::utilityCounts(m_controller.dashboardItems(), m_controller.data().storedCounts);
    EXPECT_EQ(sidebar, (DashboardUtilityCounts{1003, 80, 23, 0}));

    // A search counts what it found, a page of it.
    m_controller.setSelection(DashboardSidebarSelection::allNotes());
    m_controller.setGlobalSearchQuery(QStringLiteral("x"));
    m_controller.waitForBackgroundLoad();
    EXPECT_EQ(m_controller.currentPage().subtitle, QStringLiteral("1000 memories across your workspace"));
}

// A damaged store still reads: the dashboard shows what it holds under one sentence with
// "Recover"; Recover brings the rows back into a new store and the line above the page says so.
TEST_F(DashboardControllerTest, ADamagedStoreIsSaidWithRecoverAndRecoveredFromTheDashboard)
{
    StoreRecoveryAction recovery(*m_store.manager, m_store.changes);
    m_controller.setStoreRecovery(&recovery);
    const NoteRecord kept = add("kept");
    m_controller.appear(std::nullopt);
    EXPECT_FALSE(m_controller.offersStoreRecovery());

    m_store.manager->requireQueue()->markDamaged();
    drainPostedEvents();
    const QString damaged = *storeProblemSentence(StoreProblem::damaged);
    EXPECT_TRUE(m_controller.offersStoreRecovery());
    EXPECT_EQ(m_controller.currentPage().errorMessage, damaged);
    m_controller.loadDashboardData();
    EXPECT_EQ(ids(m_controller.dashboardItems()), QStringList{kept.id}) << "what reads is still shown";
    EXPECT_EQ(m_controller.currentPage().errorMessage, damaged) << "a load that reads does not hide the damage";

    m_controller.recoverStore();
    // While it runs, its progress stands in the damage's place.
    EXPECT_EQ(m_controller.currentPage().errorMessage, recovery.progress());
    EXPECT_EQ(m_controller.currentPage().errorMessage, QStringLiteral("Recovering the damaged database…"));
    recovery.waitForDone();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recovery.report().has_value() && !m_controller.offersStoreRecovery(); }));
    drainPostedEvents();
    EXPECT_FALSE(m_controller.errorMessage()) << "the progress went with the recovery";
    m_controller.loadDashboardData();
    EXPECT_FALSE(m_controller.errorMessage());
    ASSERT_TRUE(m_controller.notice());
    EXPECT_TRUE(m_controller.notice()->startsWith(QStringLiteral("Recovered 2 records into a new database")))
        << m_controller.notice()->toStdString();
    EXPECT_EQ(ids(m_controller.dashboardItems()), QStringList{kept.id});
    EXPECT_NO_THROW(add("after recovery"));
}

TEST_F(DashboardControllerTest, ALargeStoreShowsItsFirstPageAtOnceAndTakesInTheRestFromTheWorker)
{
    const QString other = m_store.makeContext(QStringLiteral("app:other")).id;
    const NoteRecord oldest = add("the oldest, in the other context", NoteType::task, other);
    for (qint64 i = 0; i < DashboardDataLoader::firstPageLimit + 10; ++i)
        add("later");

    m_controller.appear(std::nullopt);
    // The worker's answer comes in a later turn, also when it is read before the window thread goes on.
    m_controller.waitForWorkerReads();
    // The first page: the newest rows and their contexts, no empty sentence, no counts of its own.
    EXPECT_TRUE(m_controller.data().firstPageOnly);
    EXPECT_EQ(m_controller.dashboardItems().size(), std::size_t(DashboardDataLoader::firstPageLimit));
    EXPECT_EQ(m_controller.data().contexts.size(), 1u);
    EXPECT_TRUE(m_controller.data().contextSummaries().empty()) << "the sidebar's contexts come with the counts";
    EXPECT_EQ(m_controller.currentPage().subtitle, QString());
    m_controller.setSelection(DashboardSidebarSelection::tasks());
    EXPECT_FALSE(m_controller.currentPage().emptyState.has_value()) << "no task among the first rows is not none";

    m_controller.waitForBackgroundLoad();
    EXPECT_FALSE(m_controller.data().firstPageOnly);
    EXPECT_EQ(m_controller.dashboardItems().size(), 1u) << "the Tasks page reads its own rows";
    EXPECT_EQ(m_controller.data().contextSummaries().size(), 2u);
    const DashboardPage tasks = m_controller.currentPage();
    ASSERT_EQ(tasks.items.size(), 1u);
    EXPECT_EQ(tasks.items.front().id(), oldest.id);

    // Shown again after its data was let go: the first page tells the last load's counts until the
    // rest is read.
    m_controller.setSelection(DashboardSidebarSelection::allNotes());
    m_controller.disappear();
    m_controller.releaseLoadedData();
    m_controller.appear(std::nullopt);
    EXPECT_TRUE(m_controller.data().firstPageOnly);
    EXPECT_EQ(m_controller.currentPage().subtitle,
              QStringLiteral("%1 memories across your workspace").arg(DashboardDataLoader::firstPageLimit + 11));
    m_controller.waitForBackgroundLoad();
    EXPECT_FALSE(m_controller.data().firstPageOnly);
    EXPECT_EQ(m_controller.dashboardItems().size(), std::size_t(DashboardDataLoader::firstPageLimit + 11));
}

// The worker routes the page of what it read for the state of its request; a state changed before
// its answer is taken in (a chip of the context's page) is routed again for the rows it brought.
TEST_F(DashboardControllerTest, AWorkerAnswerIsShownForTheStateItIsTakenInto)
{
    for (qint64 i = 0; i < DashboardDataLoader::firstPageLimit + 10; ++i)
        add(i % 2 ? "a task" : "a note", i % 2 ? NoteType::task : NoteType::note);
    m_controller.appear(DashboardSidebarSelection::context(m_context.id));
    ASSERT_TRUE(m_controller.data().firstPageOnly);
    m_controller.waitForWorkerReads();
    m_controller.setContextFilter(DashboardItemFilter::tasks);
    m_controller.waitForBackgroundLoad();
    ASSERT_FALSE(m_controller.data().firstPageOnly);
    std::size_t shown = 0;
    for (const DashboardItemSection &section : m_controller.currentPage().sections) {
        shown += section.items.size();
        EXPECT_TRUE(std::ranges::all_of(section.items, [](const DashboardItem &item) { return item.note.type == NoteType::task; }));
    }
    EXPECT_EQ(shown, std::size_t(DashboardDataLoader::firstPageLimit + 10) / 2);
}

TEST_F(DashboardControllerTest, ALongTextIsListedShortenedAndSearchedCopiedAndEditedWhole)
{
    // Made here: a text of 3 MB whose one word to find lies past what a list reads.
    const QString head = QStringLiteral("long start ");
    const QString stored = head + QString(3'000'000, QLatin1Char('x')) + QStringLiteral(" needle at the end");
    const NoteRecord longNote = add("placeholder");
    m_store.notes->updateNote(longNote.id, stored);
    const NoteRecord editable = add("placeholder");
    const QString editableText = QString(50'000, QLatin1Char('y')) + QStringLiteral(" tail");
    m_store.notes->updateNote(editable.id, editableText);
    add("short with a needle");

    m_controller.appear(std::nullopt);
    m_controller.waitForBackgroundLoad();
    const DashboardItem listed = row(longNote.id);
    ASSERT_TRUE(listed.note.isShortened());
    EXPECT_EQ(listed.note.content.size(), NoteRecord::listedContentLength) << "the list never holds the whole text";
    EXPECT_TRUE(listed.note.content.startsWith(head));

    // The global and the context search find what the whole texts hold, as they did.
    m_controller.setGlobalSearchQuery(QStringLiteral("NEEDLE"));
    m_controller.waitForBackgroundLoad();
    EXPECT_EQ(m_controller.currentPage().items.size(), 2u);
    m_controller.setGlobalSearchQuery(QStringLiteral("not anywhere"));
    m_controller.waitForBackgroundLoad();
    EXPECT_TRUE(m_controller.currentPage().items.empty());
    m_controller.setGlobalSearchQuery({});
    m_controller.setSelection(DashboardSidebarSelection::context(m_context.id));
    m_controller.setContextSearchQuery(QStringLiteral("at the end"));
    m_controller.waitForBackgroundLoad();
    std::vector<QString> shown;
    for (const DashboardItemSection &section : m_controller.currentPage().sections) {
        for (const DashboardItem &item : section.items)
            shown.push_back(item.id());
    }
    EXPECT_EQ(shown, std::vector<QString>{longNote.id});
    m_controller.setSelection(DashboardSidebarSelection::allNotes());

    // Copy gives the whole text, read on the worker.
    m_controller.perform(DashboardItemAction::copyText, row(longNote.id));
    m_controller.waitForBackgroundLoad();
    EXPECT_TRUE(m_pasteboard.text == stored.trimmed());

    // Selected, a text an item may hold is read whole for the editors; a longer one stays shortened,
    // and an edit of it is refused rather than stored over the whole text.
    m_controller.selectItem(row(editable.id));
    EXPECT_TRUE(row(editable.id).note.content == editableText);
    m_controller.selectItem(row(longNote.id));
    EXPECT_TRUE(row(longNote.id).note.isShortened());
    m_controller.updateItem(row(longNote.id), QStringLiteral("cut"));
    EXPECT_TRUE(m_controller.errorMessage().has_value());
    EXPECT_TRUE(m_store.notes->note(longNote.id)->content == stored);
    m_controller.updateItem(row(editable.id), QStringLiteral("edited whole"));
    EXPECT_EQ(m_store.notes->note(editable.id)->content, QStringLiteral("edited whole"));
}

namespace {

// Items written straight into the store, older than any the test adds, so many are quick to make.
void insertOlderItems(TemporaryStore &store, int count, const char *type, int completed, const QString &contextId,
                      const char *date = "2025-01-01 00:00:00.000")
{
    store.manager->requireQueue()->write([&](DatabaseConnection &db) {
        for (int i = 0; i < count; ++i) {
            db.execute("INSERT INTO notes (id, context_id, type, content, format, pinned, completed, created_at, "
                       "updated_at) VALUES (?, ?, ?, 'x', 'plain', 0, ?, ?, ?)",
                       {newRowId(), contextId, QString::fromLatin1(type), qint64(completed), QString::fromLatin1(date),
                        QString::fromLatin1(date)});
        }
    });
}

} // namespace

// Opened on a context's page (the card's "open in dashboard", a second start), a large store shows
// that context's first rows with its own count at once, as the whole load will list them, then the
// whole from the worker; a context whose items are older than a thousand others' too.
TEST_F(DashboardControllerTest, AContextPageOpenedDirectlyShowsItsFirstPageThenTheWhole)
{
    const ContextRecord other = m_store.makeContext(QStringLiteral("app:other"));
    const ContextRecord beyond = m_store.makeContext(QStringLiteral("app:beyond"));
    const ContextRecord empty = m_store.makeContext(QStringLiteral("app:empty"));
    // Three items of `beyond` lie past the newest 1000 of the store; its page lists them.
    insertOlderItems(m_store, 3, "note", 0, beyond.id, "2024-01-01 00:00:00.000");
    insertOlderItems(m_store, int(DashboardDataLoader::itemLimit), "note", 0, other.id);
    const qint64 shownCount = DashboardDataLoader::firstPageLimit + 10;
    for (qint64 i = 0; i < shownCount; ++i)
        add("in the editor");
    const NoteRecord newest = add("the newest task", NoteType::task);

    const struct {
        const char *name;
        ContextRecord context;
        std::size_t firstRows;
        std::size_t wholeRows;
        qint64 count;
    } cases[] = {
        {"rows older than a thousand others", beyond, 3, 3, 3},
        {"more rows than a page", m_context, std::size_t(DashboardDataLoader::firstPageLimit), std::size_t(shownCount + 1),
         shownCount + 1},
    };
    for (const auto &page : cases) {
        SCOPED_TRACE(page.name);
        m_controller.disappear();
        m_controller.releaseLoadedData();
        QSignalSpy loads(&m_controller, &DashboardController::loadFinished);

        m_controller.appear(DashboardSidebarSelection::context(page.context.id));
        EXPECT_TRUE(m_controller.data().firstPageOnly);
        EXPECT_EQ(m_controller.selection(), DashboardSidebarSelection::context(page.context.id));
        EXPECT_EQ(m_controller.data().contexts.size(), 1u) << "only the page's context is read";
        DashboardPage first = m_controller.currentPage();
        ASSERT_EQ(first.kind, DashboardPageKind::context);
        EXPECT_EQ(first.items.size(), page.firstRows);
        EXPECT_EQ(first.subtitle.section(QStringLiteral(" · "), 0, 0), QStringLiteral("%1 memories").arg(page.count))
            << "the context's own count, not the rows of its first page";
        EXPECT_EQ(first.emptyState.has_value(), page.wholeRows == 0) << "no empty sentence while rows are to come";

        m_controller.waitForBackgroundLoad();
        EXPECT_FALSE(m_controller.data().firstPageOnly);
        EXPECT_EQ(loads.count(), 2);
        const DashboardPage whole = m_controller.currentPage();
        ASSERT_EQ(whole.kind, DashboardPageKind::context);
        EXPECT_EQ(whole.items.size(), page.wholeRows);
        EXPECT_EQ(whole.subtitle, first.subtitle);
        // The first page is the start of the whole, in the same order.
        EXPECT_EQ(ids(whole.items).mid(0, qsizetype(page.firstRows)), ids(first.items));
        EXPECT_EQ(m_controller.data().contextSummaries().size(), 3u);
    }
    EXPECT_EQ(m_controller.dashboardItems().front().id(), newest.id);

    // A context without items falls back to All Memory, whose first page is shown.
    m_controller.disappear();
    m_controller.releaseLoadedData();
    m_controller.appear(DashboardSidebarSelection::context(empty.id));
    EXPECT_EQ(m_controller.selection(), DashboardSidebarSelection::allNotes());
    EXPECT_TRUE(m_controller.data().firstPageOnly);
    EXPECT_EQ(m_controller.dashboardItems().size(), std::size_t(DashboardDataLoader::firstPageLimit));
    m_controller.waitForBackgroundLoad();
    EXPECT_EQ(m_controller.dashboardItems().size(), std::size_t(DashboardDataLoader::itemLimit));
}

// The dashboard's own actions show their change at once without reading the whole store on the
// window thread: the row in its new place, the count lines and badges; the worker then reads the
// rest, which brings in what the action pushed into the load's limit.
TEST_F(DashboardControllerTest, AnActionUpdatesItsItemAndTheCountsAtOnceAndTheWorkerTheRest)
{
    const QString other = m_store.makeContext(QStringLiteral("app:other")).id;
    insertOlderItems(m_store, int(DashboardDataLoader::itemLimit), "note", 0, other);
    const NoteRecord task = add("a task", NoteType::task);
    const NoteRecord older = add("an older note");
    add("the newest note");
    m_controller.appear(std::nullopt);
    m_controller.waitForBackgroundLoad();
    ASSERT_EQ(m_controller.currentPage().subtitle, QStringLiteral("1003 memories across your workspace"));
    QSignalSpy loads(&m_controller, &DashboardController::loadFinished);
    // What a load from scratch lists now.
    const auto loadedNow = [&] { return ids(m_loader.load()->dashboardItems()); };

    m_controller.togglePin(row(older.id));
    EXPECT_EQ(loads.count(), 0) << "nothing whole is read on the window thread";
    EXPECT_TRUE(row(older.id).note.pinned);
    EXPECT_EQ(m_controller.selectedItemId(), older.id);
    EXPECT_EQ(ids(m_controller.dashboardItems()), loadedNow()) << "the pinned row moved where a load puts it";

    m_controller.setSelection(DashboardSidebarSelection::tasks());
    m_controller.toggleTask(row(task.id));
    EXPECT_EQ(loads.count(), 0);
    EXPECT_TRUE(row(task.id).note.completed);
    EXPECT_EQ(m_controller.currentPage().subtitle, QStringLiteral("0 open · 1 completed"));
    // Completed after every open item, past the load's limit: shown last until the worker reads.
    EXPECT_EQ(m_controller.dashboardItems().back().id(), task.id);
    EXPECT_FALSE(loadedNow().contains(task.id));

    m_controller.setSelection(DashboardSidebarSelection::context(m_context.id));
    m_controller.archiveItem(row(task.id));
    EXPECT_EQ(loads.count(), 0);
    EXPECT_EQ(m_controller.dashboardItems().size(), 2u) << "the context's own rows";
    EXPECT_EQ(m_controller.data().contextMemoryCounts.value(m_context.id), 2);
    EXPECT_TRUE(m_controller.currentPage().subtitle.startsWith(QStringLiteral("2 memories")));
    EXPECT_EQ(m_controller.data().storedCounts->all(), 1002);
    const DashboardUtilityCounts badges =
        DashboardSidebarRows::utilityCounts(m_controller.dashboardItems(), m_controller.data().storedCounts);
    EXPECT_EQ(badges, (DashboardUtilityCounts{1002, 0, 0, 0}));

    m_controller.updateItem(row(older.id), QStringLiteral("  edited  "));
    EXPECT_EQ(loads.count(), 0);
    EXPECT_EQ(row(older.id).note.content, QStringLiteral("edited"));
    EXPECT_EQ(m_controller.selectedItemId(), older.id);

    m_controller.renamePageContext(m_context, QStringLiteral("Renamed"));
    EXPECT_EQ(m_controller.currentPage().title, QStringLiteral("Renamed"));

    // The worker's read: the whole as a load reads it, the row past the limit taken in.
    m_controller.waitForBackgroundLoad();
    EXPECT_GE(loads.count(), 1);
    EXPECT_EQ(m_controller.data(), *m_loader.load(DashboardSidebarSelection::context(m_context.id),
                                                  DashboardDataLoader::itemLimit, std::nullopt));
    EXPECT_EQ(m_controller.dashboardItems().size(), 2u);
    EXPECT_EQ(m_controller.selection(), DashboardSidebarSelection::context(m_context.id));
    EXPECT_EQ(m_controller.selectedItemId(), older.id);
}

// A read of the worker that began before an action answers after it: it is dropped, so the shown
// change is never undone, and the read that follows the action shows both.
TEST_F(DashboardControllerTest, AWorkerAnswerOlderThanAnActionIsDropped)
{
    const NoteRecord first = add("first");
    const NoteRecord second = add("second");
    m_controller.appear(std::nullopt);
    m_controller.waitForBackgroundLoad();

    m_store.notes->updateNote(second.id, QStringLiteral("edited in the card"));
    drainPostedEvents(); // the reload for the card's edit reads on the worker
    m_controller.waitForWorkerReads(); // it read the store before the pin; its answer waits
    QSignalSpy loads(&m_controller, &DashboardController::loadFinished);
    std::vector<bool> pinnedAsShown;
    QObject::connect(&m_controller, &DashboardController::changed,
                     [&] { pinnedAsShown.push_back(row(first.id).note.pinned); });

    m_controller.togglePin(row(first.id));
    EXPECT_TRUE(row(first.id).note.pinned);
    m_controller.waitForBackgroundLoad();
    drainPostedEvents();

    EXPECT_EQ(std::ranges::count(pinnedAsShown, false), 0) << "the older answer never showed";
    EXPECT_EQ(loads.count(), 1) << "only the read that followed the pin was taken in";
    EXPECT_TRUE(row(first.id).note.pinned);
    EXPECT_EQ(row(second.id).note.content, QStringLiteral("edited in the card"));
    EXPECT_EQ(m_controller.selectedItemId(), first.id);
}

// Every list reads its own rows from the store, a page at a time: in a store of 100,000 items, a
// context whose 9,000 items are the oldest lists them all, newest first, page after page; so does
// the Tasks page, whose every task lies among them.
TEST_F(DashboardControllerTest, AContextWhoseItemsAreTheOldestOfALargeStoreListsThemPageAfterPage)
{
    constexpr int itemCount = 100'000;
    constexpr int contextItems = 9'000;
    const ContextRecord project = m_store.makeContext(QStringLiteral("project:bench"));
    const QString other = m_store.makeContext(QStringLiteral("app:other")).id;
    // Oldest first; written in one transaction, the statement prepared once.
    QStringList projectIds; // newest first
    QStringList taskIds;    // newest first
    const QDateTime base = QDateTime::fromString(QStringLiteral("2020-01-01T00:00:00Z"), Qt::ISODate);
    m_store.manager->requireQueue()->write([&](DatabaseConnection &db) {
        for (int i = 0; i < itemCount; ++i) {
            const bool inProject = i < contextItems;
            const bool task = inProject && i % 3 == 0;
            const QString id = newRowId();
            const QDateTime at = base.addSecs(i);
            db.execute("INSERT INTO notes (id, context_id, type, content, format, pinned, completed, created_at, "
                       "updated_at) VALUES (?, ?, ?, ?, 'plain', 0, 0, ?, ?)",
                       {id, inProject ? project.id : other, QString::fromLatin1(task ? "task" : "note"),
                        QStringLiteral("item %1").arg(i), at, at});
            if (inProject)
                projectIds.prepend(id);
            if (task)
                taskIds.prepend(id);
        }
    });

    m_controller.appear(DashboardSidebarSelection::context(project.id));
    EXPECT_EQ(ids(m_controller.currentPage().items), projectIds.mid(0, DashboardDataLoader::firstPageLimit))
        << "the first page is the context's newest rows";
    m_controller.waitForBackgroundLoad();
    ASSERT_EQ(m_controller.currentPage().kind, DashboardPageKind::context);
    EXPECT_TRUE(m_controller.currentPage().subtitle.startsWith(QStringLiteral("9000 memories")))
        << m_controller.currentPage().subtitle.toStdString();
    EXPECT_FALSE(m_controller.currentPage().emptyState.has_value());
    for (qint64 shown = DashboardDataLoader::itemLimit; shown < contextItems; shown += DashboardDataLoader::itemLimit) {
        ASSERT_EQ(ids(m_controller.currentPage().items), projectIds.mid(0, shown));
        EXPECT_TRUE(m_controller.data().moreRows);
        m_controller.showMore();
        m_controller.waitForBackgroundLoad();
    }
    EXPECT_EQ(ids(m_controller.currentPage().items), projectIds) << "every row of the context, newest first";
    EXPECT_FALSE(m_controller.data().moreRows);

    // The searches read their own rows too; these lie past the first thousand of their lists.
    const QString query = QStringLiteral("Item 17");
    const auto matching = [&](const QStringList &newestFirst, int every) {
        QStringList found;
        for (int i = contextItems - 1; i >= 0; --i) {
            if (i % every == 0 && QStringLiteral("item %1").arg(i).contains(query, Qt::CaseInsensitive))
                found.append(newestFirst[(contextItems - 1 - i) / every]);
        }
        return found;
    };
    m_controller.setContextSearchQuery(query);
    m_controller.waitForBackgroundLoad();
    EXPECT_EQ(ids(m_controller.currentPage().items), matching(projectIds, 1));

    m_controller.setSelection(DashboardSidebarSelection::tasks());
    EXPECT_EQ(ids(m_controller.currentPage().items), taskIds.mid(0, DashboardDataLoader::firstPageLimit));
    m_controller.waitForBackgroundLoad();
    EXPECT_EQ(ids(m_controller.currentPage().items), taskIds.mid(0, DashboardDataLoader::itemLimit));
    EXPECT_EQ(m_controller.currentPage().subtitle, QStringLiteral("3000 open · 0 completed"));
    m_controller.showMore();
    m_controller.waitForBackgroundLoad();
    EXPECT_EQ(ids(m_controller.currentPage().items), taskIds.mid(0, 2 * DashboardDataLoader::itemLimit));

    m_controller.setGlobalSearchQuery(query);
    m_controller.waitForBackgroundLoad();
    EXPECT_EQ(ids(m_controller.currentPage().items), matching(taskIds, 3));
    m_controller.setGlobalSearchQuery({});
    EXPECT_EQ(ids(m_controller.currentPage().items), taskIds.mid(0, DashboardDataLoader::firstPageLimit))
        << "a cleared search shows the list's first rows at once";
}

// A store damaged on one page of its items still reads the rest: the dashboard lists what reads,
// under the damage sentence, never "0 memories" or "No memory here yet".
TEST(DashboardDamagedStoreTest, ADamagedStoreThatStillReadsShowsWhatReads)
{
    constexpr int noteCount = 400;
    QByteArray bytes;
    {
        TemporaryStore made;
        const ContextRecord context = made.makeContext(QStringLiteral("app:editor"));
        const QDateTime base = QDateTime::fromString(QStringLiteral("2026-01-01T00:00:00Z"), Qt::ISODate);
        // Rows of some 220 bytes: the items spread over many pages, one of which is damaged below.
        made.manager->requireQueue()->write([&](DatabaseConnection &db) {
            for (int i = 0; i < noteCount; ++i)
                db.execute("INSERT INTO notes (id, context_id, type, content, format, pinned, completed, created_at, "
                           "updated_at) VALUES (?, ?, 'note', ?, 'plain', 0, 0, ?, ?)",
                           {newRowId(), context.id, QStringLiteral("marker-%1 ").arg(i) + QString(200, QLatin1Char('x')),
                            base.addSecs(i), base.addSecs(i)});
        });
        const QString path = made.databasePath();
        made.notes.reset();
        made.contexts.reset();
        made.attachments.reset();
        made.projects.reset();
        made.manager.reset();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        bytes = file.readAll();
    }
    // 16 bytes of garbage over the start of the page that holds one item, as a bad sector would.
    const qsizetype at = bytes.indexOf("marker-200 ");
    ASSERT_GT(at, 4096);
    bytes.replace(at / 4096 * 4096, 16, QByteArray(16, '\xa5'));
    TemporaryStore::prepareNextOpening = [&](const QString &dataFolder) {
        QFile file(QDir(dataFolder).filePath(QStringLiteral("tallowmark.sqlite")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    TemporaryStore store;
    store.manager->checkForDamage();
    ASSERT_TRUE(store.manager->isDamaged());

    FileManager fileManager(store.applicationSupportBase());
    MediaStorageService mediaStorage(fileManager);
    FakePasteboard pasteboard;
    FakeWorkspace workspace;
    DashboardDataLoader loader(*store.contexts, *store.notes, *store.attachments);
    DashboardHandoffActions handoff(pasteboard, workspace, mediaStorage);
    DashboardController controller(loader, *store.contexts, *store.notes, handoff, store.changes, [] { return false; });
    StoreRecoveryAction recovery(*store.manager, store.changes);
    controller.setStoreRecovery(&recovery);

    controller.appear(std::nullopt);
    controller.waitForBackgroundLoad();
    const DashboardPage page = controller.currentPage();
    EXPECT_EQ(page.errorMessage, storeProblemSentence(StoreProblem::damaged));
    EXPECT_FALSE(page.emptyState.has_value()) << page.emptyState->title.toStdString();
    EXPECT_GT(page.items.size(), std::size_t(noteCount * 3 / 4)) << "the rows on the other pages";
    EXPECT_LT(page.items.size(), std::size_t(noteCount));
    EXPECT_EQ(page.subtitle, QStringLiteral("%1 memories across your workspace").arg(page.items.size()));
    EXPECT_EQ(controller.data().contextSummaries().size(), 1u);
}

TEST_F(DashboardControllerTest, ASearchKeepsTheKindsCountsOnlyWhileNothingWasWrittenSinceTheyWereRead)
{
    add("apple");
    add("apricot", NoteType::task);
    m_controller.appear(DashboardSidebarSelection::context(m_context.id));
    m_controller.setContextSearchQuery(QStringLiteral("a"));
    m_controller.waitForBackgroundLoad();
    ASSERT_TRUE(m_controller.data().storedCounts);
    EXPECT_EQ(m_controller.data().storedCounts->notes, 1);

    m_controller.setContextSearchQuery(QStringLiteral("ap"));
    m_controller.waitForBackgroundLoad();
    EXPECT_EQ(m_controller.data().storedCounts->notes, 1);
    EXPECT_EQ(m_controller.data().storedCounts->openTasks, 1);

    // Written by another writer (the card) between two keys: the next search counts again.
    add("april");
    m_controller.setContextSearchQuery(QStringLiteral("apr"));
    m_controller.waitForBackgroundLoad();
    EXPECT_EQ(ids(m_controller.dashboardItems()).size(), 2);
    EXPECT_EQ(m_controller.data().storedCounts->notes, 2);
    EXPECT_EQ(m_controller.data().storedCounts->openTasks, 1);
}
