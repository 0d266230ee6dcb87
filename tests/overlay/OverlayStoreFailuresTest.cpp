// The card over a store that fails: what it says, what it keeps, and how it recovers.
#include "OverlayControllerFixture.h"

#include "store/DatabaseConnection.h"
#include "store/DatabaseQueue.h"
#include "store/StoreProblem.h"
#include "store/StoreRecoveryAction.h"
#include "support/MediaImageFixtures.h"
#include "support/TestFiles.h"
#include "views/QuickCardEmptyState.h"
#include "views/ExpandedSections.h"
#include "views/ImageCache.h"
#include "views/QuickCardView.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cerrno>

using namespace tallowmark;

namespace {

ClipboardImagePayload payload()
{
    const QImage image = MediaImageFixtures::twoColourImage({40, 20}, Qt::red, Qt::blue);
    return ClipboardImagePayload{QUuid::createUuid(), MediaImageFixtures::encoded(image, "png"), image,
                                 QStringLiteral("image/png"), QStringLiteral("png"), 40, 20, std::nullopt};
}

class OverlayStoreFailuresTest : public OverlayControllerFixture {
protected:
    // Every insert of an item fails inside the store, as a full disk or a lock makes it fail.
    void failItemWrites(bool fail)
    {
        store.manager->requireQueue()->writeWithoutTransaction([fail](DatabaseConnection &db) {
            db.execute(fail ? "CREATE TRIGGER IF NOT EXISTS refuse_items BEFORE INSERT ON notes "
                              "BEGIN SELECT RAISE(ABORT, 'injected write failure'); END"
                            : "DROP TRIGGER IF EXISTS refuse_items");
        });
    }
    // Every read of the item lists fails, as a read of a damaged or foreign file fails.
    void failItemReads(bool fail)
    {
        store.manager->requireQueue()->writeWithoutTransaction([fail](DatabaseConnection &db) {
            db.execute(fail ? "ALTER TABLE notes RENAME TO notes_away" : "ALTER TABLE notes_away RENAME TO notes");
            db.clearStatementCache();
        });
    }

    const ResolvedContext editor = app(QStringLiteral("com.example.editor"), QStringLiteral("Editor"));
    const ResolvedContext browser = app(QStringLiteral("org.mozilla.firefox"), QStringLiteral("Firefox"));
};

// Puts a file that is no database where the store opens, before the fixture's store is made.
struct ForeignFileAtStart {
    ForeignFileAtStart()
    {
        TemporaryStore::prepareNextOpening = [](const QString &folder) {
            writeFile(folder + QStringLiteral("/tallowmark.sqlite"), QByteArray(4096, 'g'));
        };
    }
};

class OverlayStoreUnavailableAtStartTest : private ForeignFileAtStart, public OverlayStoreFailuresTest {};

} // namespace

// The store could not be opened at start-up; once the cause is gone, a save opens it, without a
// restart, and the card says why it failed meanwhile.
TEST_F(OverlayStoreUnavailableAtStartTest, TheStoreIsOpenedAgainAtTheNextSaveAndOpening)
{
    ASSERT_FALSE(store.manager->queue());
    ASSERT_TRUE(open(editor, editor));
    EXPECT_EQ(controller->storageErrorMessage(), storeProblemSentence(StoreProblem::notADatabase));
    EXPECT_TRUE(controller->listsUnreadable());
    EXPECT_FALSE(controller->databaseContext());

    // The user moves the foreign file away; the card is still open.
    ASSERT_TRUE(QFile::remove(store.databasePath()));
    controller->setDraftNote(QStringLiteral("written while it was broken"));
    controller->saveDraftFromView();
    EXPECT_FALSE(controller->storageErrorMessage());
    EXPECT_EQ(controller->saveStatusMessage(), QStringLiteral("Note saved"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM notes"), 1);

    controller->hideOverlay();
    ASSERT_TRUE(open(editor, editor));
    EXPECT_FALSE(controller->storageErrorMessage());
    EXPECT_FALSE(controller->listsUnreadable());
    EXPECT_EQ(controller->recentItems().size(), 1u);
}

// A draft whose save failed is offered again at the next opening on its context; one the user
// left without trying to save goes with the hide.
TEST_F(OverlayStoreFailuresTest, ADraftWhoseSaveFailedSurvivesTheHide)
{
    struct Case {
        const char *intent;
        bool image;
        bool trySave;
        bool failAfterHide; // the image's files fail only once the card is hidden
    };
    const Case cases[] = {
        {"a note whose save failed", false, true, false},
        {"an image whose item could not be stored", true, true, false},
        {"an image whose files fail after the hide", true, true, true},
        {"a note never saved goes with the hide", false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.intent);
        controller->hideOverlay();
        media.held.clear();
        media.holdStores = c.failAfterHide;
        failItemWrites(c.trySave && !c.failAfterHide);
        ASSERT_TRUE(open(editor, editor));
        const ClipboardImagePayload image = payload();
        if (c.image)
            controller->handlePasteImageFromView(image);
        controller->setDraftNote(QStringLiteral("do not lose me"));
        if (c.trySave)
            controller->saveDraftFromView();
        if (!c.failAfterHide && c.trySave) {
            ASSERT_TRUE(controller->storageErrorMessage());
        }

        controller->hideOverlay();
        if (c.failAfterHide) {
            ASSERT_EQ(media.held.size(), 1u);
            media.fail(0, QStringLiteral("No space left on device"), ENOSPC);
            ASSERT_TRUE(QTest::qWaitFor([&] { return linesContaining(QStringLiteral("kept unsaved image")) > 0; }));
        }
        EXPECT_TRUE(controller->draftNote().isEmpty());
        failItemWrites(false);
        media.holdStores = false;

        // Another context's opening does not take it.
        ASSERT_TRUE(open(browser, browser));
        EXPECT_TRUE(controller->draftNote().isEmpty());
        EXPECT_FALSE(controller->pendingMedia());
        controller->hideOverlay();

        ASSERT_TRUE(open(editor, editor));
        if (c.trySave) {
            EXPECT_EQ(controller->draftNote(), QStringLiteral("do not lose me"));
            EXPECT_EQ(controller->pendingMedia().has_value(), c.image);
            if (c.image) {
                EXPECT_EQ(controller->quickCardTab(), QuickCardTab::media);
            }
            EXPECT_EQ(controller->saveStatusMessage(), ComposerDraft::keptDraftRestoredMessage);
            // Saved now, it is gone for good.
            controller->saveDraftFromView();
            ASSERT_TRUE(QTest::qWaitFor([&] { return controller->draftNote().isEmpty(); }));
            controller->hideOverlay();
            ASSERT_TRUE(open(editor, editor));
        }
        EXPECT_TRUE(controller->draftNote().isEmpty());
        EXPECT_FALSE(controller->pendingMedia());
    }
}

// The card says what went wrong where the store knows it, and keeps its own sentence otherwise.
TEST_F(OverlayStoreFailuresTest, FailedSavesSayWhyInTheUsersWords)
{
    media.holdStores = true;
    ASSERT_TRUE(open(editor, editor));
    const QString diskFull = *storeProblemSentence(StoreProblem::diskFull);

    controller->handlePasteImageFromView(payload());
    controller->saveDraftFromView();
    media.fail(0, QStringLiteral("Couldn't write: No space left on device"), ENOSPC);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return controller->storageErrorMessage() == QStringLiteral("Couldn’t save image. ") + diskFull;
    }));

    controller->parts().errorLine.setMessage(std::nullopt);
    controller->saveDraftFromView();
    media.fail(1, QStringLiteral("Couldn't write: Input/output error"), EIO);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return controller->storageErrorMessage() == QStringLiteral("Couldn’t save image. Try copying it again.");
    }));

    controller->cancelPendingMediaFromView();
    controller->setQuickCardTab(QuickCardTab::notes);
    failItemWrites(true);
    controller->setDraftNote(QStringLiteral("a note"));
    controller->saveDraftFromView();
    EXPECT_EQ(controller->storageErrorMessage(), QStringLiteral("Couldn’t save this item. Try again."));
}

// Lists that could not be read are not an empty context: no view says "No notes here yet."
TEST_F(OverlayStoreFailuresTest, AFailedReadShowsTheErrorAndNoEmptyState)
{
    ASSERT_TRUE(open(editor, editor));
    EXPECT_FALSE(controller->listsUnreadable());
    failItemReads(true);
    controller->loadItemsForCurrentDatabaseContext(false);
    EXPECT_TRUE(controller->listsUnreadable());
    EXPECT_EQ(controller->storageErrorMessage(), CardErrorLine::storageUnavailableMessage);

    ImageCache images;
    QuickCardView::Props props;
    props.storageErrorMessage = controller->storageErrorMessage();
    props.listsUnreadable = controller->listsUnreadable();
    QuickCardView card(images, props, {});
    const auto *emptyState = card.findChild<QuickCardEmptyState *>();
    ASSERT_TRUE(emptyState);
    EXPECT_TRUE(emptyState->isHidden());
    props.listsUnreadable = false;
    card.apply(props);
    EXPECT_FALSE(emptyState->isHidden()) << "an empty context still says so";

    ExpandedSections::Lists lists;
    lists.unreadable = true;
    EXPECT_FALSE(ExpandedSections::content(lists).emptyState);
    lists.isSearching = true;
    EXPECT_FALSE(ExpandedSections::content(lists).emptyState);

    failItemReads(false);
    controller->loadItemsForCurrentDatabaseContext(false);
    EXPECT_FALSE(controller->listsUnreadable());
    EXPECT_FALSE(controller->storageErrorMessage());
}

// Each keystroke in the search field searches: while the store fails, developer mode's log gets one
// debug line per search with the query's first characters, never the whole query at error level.
TEST_F(OverlayStoreFailuresTest, AFailedSearchLogsTheQueryShortenedAtDebugLevel)
{
    ASSERT_TRUE(open(editor, editor));
    failItemReads(true);
    const QString query = QStringLiteral("my bank password is hunter2 and more");
    controller->setSearchQuery(query);
    EXPECT_EQ(controller->storageErrorMessage(), CardErrorLine::storageUnavailableMessage);

    const QStringList lines = log.linesWith(QStringLiteral("search failed"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_FALSE(lines[0].contains(query));
    EXPECT_TRUE(lines[0].contains(QStringLiteral("query=my bank password\u2026 length=36"))) << lines[0].toStdString();
    EXPECT_EQ(log.typesWith(QStringLiteral("search failed")), std::vector<SystemLog::Type>{SystemLog::Type::Debug});
    failItemReads(false);
}

// A draft whose save failed is in a private file beside the store from the moment it failed, so a
// quit or a kill loses nothing: the next run offers it at its context's opening, and the file lets
// it go once it is saved or dismissed.
TEST_F(OverlayStoreFailuresTest, AFailedDraftOutlivesARestartAndLeavesTheFileOnceSavedOrDismissed)
{
    const QString file = store.applicationSupportBase() + QStringLiteral("/TallowMark/Kept Drafts.json");
    const auto restart = [this] {
        controller.reset(); // as a kill would: no hide, nothing more written
        makeController();
    };
    struct Case {
        const char *intent;
        bool image;
        bool dismiss; // emptied by the user instead of saved
    };
    const Case cases[] = {
        {"a note, saved after the restart", false, false},
        {"an image with its caption, saved after the restart", true, false},
        {"a note the user empties after the restart", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.intent);
        failItemWrites(true);
        ASSERT_TRUE(open(editor, editor));
        const ClipboardImagePayload image = payload();
        if (c.image)
            controller->handlePasteImageFromView(image);
        controller->setDraftNote(QStringLiteral("do not lose me"));
        controller->saveDraftFromView();
        ASSERT_TRUE(controller->storageErrorMessage());
        ASSERT_TRUE(QFile::exists(file)) << "written when the save failed, before any hide";
        EXPECT_EQ(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

        restart();
        failItemWrites(false);
        ASSERT_TRUE(open(browser, browser));
        EXPECT_TRUE(controller->draftNote().isEmpty()) << "another context's opening does not take it";
        controller->hideOverlay();
        ASSERT_TRUE(open(editor, editor));
        EXPECT_EQ(controller->draftNote(), QStringLiteral("do not lose me"));
        EXPECT_EQ(controller->saveStatusMessage(), ComposerDraft::keptDraftRestoredMessage);
        ASSERT_EQ(controller->pendingMedia().has_value(), c.image);
        if (c.image) {
            EXPECT_EQ(controller->pendingMedia()->imageData, image.imageData);
            EXPECT_EQ(controller->pendingMedia()->mimeType, image.mimeType);
            EXPECT_FALSE(controller->pendingMedia()->previewImage.isNull());
        }
        EXPECT_TRUE(QFile::exists(file)) << "offered, not yet saved";

        if (c.dismiss) {
            controller->setDraftNote(QString());
            controller->hideOverlay();
        } else {
            controller->saveDraftFromView();
            ASSERT_TRUE(QTest::qWaitFor([&] { return controller->draftNote().isEmpty(); }));
        }
        EXPECT_FALSE(QFile::exists(file));
        controller->hideOverlay();
        restart();
        ASSERT_TRUE(open(editor, editor));
        EXPECT_TRUE(controller->draftNote().isEmpty());
        controller->hideOverlay();
    }
}

// Damage found while the card is open: one sentence with "Recover", no more writes; Recover builds
// a new store from what reads, the card says how many records came back and works again.
TEST_F(OverlayStoreFailuresTest, ADamagedStoreIsSaidWithRecoverAndRecoveredFromTheCard)
{
    StoreRecoveryAction recovery(*store.manager, store.changes);
    controller->setStoreRecovery(&recovery);
    ASSERT_TRUE(open(editor, editor));
    controller->setDraftNote(QStringLiteral("kept"));
    controller->saveDraftFromView();
    ASSERT_EQ(count("SELECT COUNT(*) FROM notes"), 1);
    EXPECT_FALSE(controller->offersStoreRecovery());

    // What SQLite's check or a failed read would find.
    store.manager->requireQueue()->markDamaged();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->offersStoreRecovery(); }));
    const QString damaged = *storeProblemSentence(StoreProblem::damaged);
    EXPECT_EQ(controller->storageErrorMessage(), damaged);
    controller->setDraftNote(QStringLiteral("not into a damaged file"));
    controller->saveDraftFromView();
    EXPECT_EQ(count("SELECT COUNT(*) FROM notes"), 1);
    EXPECT_EQ(controller->draftNote(), QStringLiteral("not into a damaged file")) << "the draft stays";

    controller->recoverStoreFromView();
    recovery.waitForDone();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->offersStoreRecovery() && recovery.report(); }));
    EXPECT_FALSE(controller->storageErrorMessage());
    ASSERT_TRUE(controller->saveStatusMessage());
    EXPECT_TRUE(controller->saveStatusMessage()->contains(
        QStringLiteral(" records into a new database; the damaged one is kept as tallowmark.sqlite.damaged-")))
        << controller->saveStatusMessage()->toStdString();
    // The copy, with the log and shared memory it may carry beside it.
    QStringList copies = QDir(store.support()).entryList({QStringLiteral("tallowmark.sqlite.damaged-*")}, QDir::Files);
    copies.removeIf([](const QString &name) { return name.contains(QLatin1String("-wal")) || name.contains(QLatin1String("-shm")); });
    EXPECT_EQ(copies.size(), 1);
    controller->saveDraftFromView();
    EXPECT_EQ(count("SELECT COUNT(*) FROM notes"), 2);
}

// The database or its folder taken away while the program runs: the save is refused with what
// happened, not as a read-only folder, and the draft stays.
TEST_F(OverlayStoreFailuresTest, AStoreTakenAwayWhileRunningIsSaidAsMovedOrDeleted)
{
    struct Case {
        const char *what;
        std::function<void()> takeAway;
        std::function<void()> putBack;
        StoreProblem problem;
    };
    const QString folder = store.support();
    const QString aside = folder + QStringLiteral(".aside");
    const Case cases[] = {
        {"the database file deleted", [&] { ASSERT_TRUE(QFile::rename(store.databasePath(), aside)); },
         [&] { ASSERT_TRUE(QFile::rename(aside, store.databasePath())); }, StoreProblem::missingFile},
        {"the data folder moved", [&] { ASSERT_TRUE(QDir().rename(folder, aside)); },
         [&] {
             // Whatever was made in its place meanwhile goes; the test's folder comes back.
             QDir(folder).removeRecursively();
             ASSERT_TRUE(QDir().rename(aside, folder));
         },
         StoreProblem::missingFolder},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        controller->hideOverlay();
        ASSERT_TRUE(open(editor, editor));
        c.takeAway();
        controller->setDraftNote(QStringLiteral("typed after it went"));
        controller->saveDraftFromView();
        EXPECT_EQ(controller->storageErrorMessage(),
                  QStringLiteral("Couldn’t save this item. ") + *storeProblemSentence(c.problem));
        EXPECT_EQ(controller->draftNote(), QStringLiteral("typed after it went"));
        c.putBack();
        controller->clearDraft();
    }
}

// Damage that appears under the running program: the notes saved after it, and every note there
// before, are in the store that Recover builds.
TEST_F(OverlayStoreFailuresTest, NotesSavedIntoAStoreDamagedUnderThemComeBackAfterRecover)
{
    StoreRecoveryAction recovery(*store.manager, store.changes);
    controller->setStoreRecovery(&recovery);
    ASSERT_TRUE(open(editor, editor));
    controller->setDraftNote(QStringLiteral("the first note"));
    controller->saveDraftFromView();
    store.manager->requireQueue()->write([](DatabaseConnection &db) {
        for (int index = 0; index < 300; ++index)
            db.execute("INSERT INTO notes (id, context_id, type, content, created_at, updated_at) SELECT ?, context_id, "
                       "'note', ?, created_at, updated_at FROM notes WHERE content = 'the first note'",
                       {DatabaseArgument(QStringLiteral("older-%1").arg(index)),
                        DatabaseArgument(QStringLiteral("older note %1 ").arg(index) + QString(200, QLatin1Char('x')))});
    });
    const qint64 before = count("SELECT COUNT(*) FROM notes");
    ASSERT_EQ(before, 301);

    // 16 bytes of the notes table's first page go bad on the disk, once its latest form is there.
    store.manager->requireQueue()->writeWithoutTransaction(
        [](DatabaseConnection &db) { db.execute("PRAGMA wal_checkpoint(TRUNCATE)"); });
    {
        const qint64 root = count("SELECT rootpage FROM sqlite_master WHERE name = 'notes'");
        QFile file(*store.manager->databaseURL());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek((root - 1) * 4096);
        file.write(QByteArray(16, '\xa5'));
    }
    QStringList typed{QStringLiteral("typed after the damage, one"), QStringLiteral("typed after the damage, two")};
    QStringList kept;
    for (const QString &text : std::as_const(typed)) {
        controller->setDraftNote(text);
        controller->saveDraftFromView();
        // Saved, or refused with the text kept as a draft.
        if (controller->storageErrorMessage())
            EXPECT_EQ(controller->draftNote(), text);
        else
            kept.append(text);
    }
    store.manager->checkForDamage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->offersStoreRecovery(); }));
    controller->recoverStoreFromView();
    recovery.waitForDone();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->offersStoreRecovery() && recovery.report(); }));
    EXPECT_EQ(count("SELECT COUNT(*) FROM notes WHERE content LIKE 'older note %' OR content = 'the first note'"), before);
    for (const QString &text : std::as_const(kept))
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM notes WHERE content = '%1'").arg(text).toUtf8().constData()), 1)
            << text.toStdString() << " was saved and is lost";
}
