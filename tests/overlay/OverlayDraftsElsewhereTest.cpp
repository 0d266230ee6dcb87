// The card's unsaved drafts when the store's folder cannot take them: kept in the user's state folder.

#include "OverlayControllerFixture.h"

#include "store/DatabaseConnection.h"
#include "store/DatabaseQueue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tallowmark;

namespace {

class OverlayDraftsElsewhereTest : public OverlayControllerFixture {
protected:
    // Every insert of an item fails inside the store, as a disk that went away makes it fail.
    void failItemWrites(bool fail)
    {
        store.manager->requireQueue()->writeWithoutTransaction([fail](DatabaseConnection &db) {
            db.execute(fail ? "CREATE TRIGGER IF NOT EXISTS refuse_items BEFORE INSERT ON notes "
                              "BEGIN SELECT RAISE(ABORT, 'injected write failure'); END"
                            : "DROP TRIGGER IF EXISTS refuse_items");
        });
    }

    // The data folder, kept on another drive and linked, loses its drive: the link leads nowhere.
    void loseTheDisk()
    {
        failItemWrites(true);
        ASSERT_TRUE(QDir(store.applicationSupportBase()).rename(QStringLiteral("TallowMark"), QStringLiteral("TallowMark-drive")));
        ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("unmounted")), store.support()));
    }
    void getTheDiskBack()
    {
        ASSERT_TRUE(QFile::remove(store.support()));
        ASSERT_TRUE(QDir(store.applicationSupportBase()).rename(QStringLiteral("TallowMark-drive"), QStringLiteral("TallowMark")));
        failItemWrites(false);
    }
    void restart()
    {
        controller.reset(); // as a kill would: no hide, nothing more written
        makeController();
    }

    QTemporaryDir elsewhere;
    const ResolvedContext editor = app(QStringLiteral("com.example.editor"), QStringLiteral("Editor"));
};

} // namespace

TEST_F(OverlayDraftsElsewhereTest, ADraftOutlivesTheDataFoldersDiskInTheStateFolder)
{
    keptDraftsFallbackFolder = elsewhere.filePath(QStringLiteral("state/TallowMark"));
    const QString keptInState = *keptDraftsFallbackFolder + QStringLiteral("/Kept Drafts.json");
    restart();
    ASSERT_NO_FATAL_FAILURE(loseTheDisk());

    ASSERT_TRUE(open(editor, editor));
    controller->setDraftNote(QStringLiteral("typed as the disk went"));
    controller->saveDraftFromView();
    ASSERT_TRUE(controller->storageErrorMessage());
    EXPECT_TRUE(QFile::exists(keptInState));
    EXPECT_FALSE(controller->hasDraftKeptNowhere());
    EXPECT_EQ(log.linesWith(QStringLiteral("kept drafts not written")).size(), 0);

    restart();
    ASSERT_NO_FATAL_FAILURE(getTheDiskBack());
    ASSERT_TRUE(open(editor, editor));
    EXPECT_EQ(controller->draftNote(), QStringLiteral("typed as the disk went"));
    EXPECT_EQ(controller->saveStatusMessage(), ComposerDraft::keptDraftRestoredMessage);
    controller->saveDraftFromView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->draftNote().isEmpty(); }));
    EXPECT_FALSE(QFile::exists(keptInState)) << "saved: kept nowhere any more";
    EXPECT_EQ(count("SELECT COUNT(*) FROM notes WHERE content = 'typed as the disk went'"), 1);
}

// With no state folder either, nothing keeps the note: the controller says so, for Quit to ask.
TEST_F(OverlayDraftsElsewhereTest, ADraftThatCanBeKeptNowhereIsKnownUntilItGoes)
{
    ASSERT_NO_FATAL_FAILURE(loseTheDisk());
    ASSERT_TRUE(open(editor, editor));
    controller->setDraftNote(QStringLiteral("nowhere to go"));
    controller->saveDraftFromView();
    ASSERT_TRUE(controller->storageErrorMessage());
    EXPECT_TRUE(controller->hasDraftKeptNowhere());
    EXPECT_EQ(log.linesWith(QStringLiteral("kept drafts not written")).size(), 1);

    // The user empties it: nothing is left to lose.
    controller->setDraftNote(QString());
    controller->hideOverlay();
    EXPECT_FALSE(controller->hasDraftKeptNowhere());
    ASSERT_NO_FATAL_FAILURE(getTheDiskBack());
}
