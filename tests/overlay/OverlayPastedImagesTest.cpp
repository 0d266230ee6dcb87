#include "OverlayControllerFixture.h"

#include "store/ClipboardImageService.h"
#include "store/DataFolderLock.h"
#include "store/DatabaseConnection.h"
#include "store/DatabaseQueue.h"
#include "support/MediaImageFixtures.h"

#include <QDir>
#include <QMimeData>

using namespace tallowmark;

namespace {

class OverlayPastedImagesTest : public OverlayControllerFixture {
protected:
    static ClipboardImagePayload payload(std::optional<QString> caption = std::nullopt)
    {
        const QImage image = MediaImageFixtures::twoColourImage({40, 20}, Qt::red, Qt::blue);
        return ClipboardImagePayload{QUuid::createUuid(), MediaImageFixtures::encoded(image, "png"), image,
                                     QStringLiteral("image/png"), QStringLiteral("png"), 40, 20, std::move(caption)};
    }

    QStringList filesIn(const char *folder) const { return QDir(mediaFolder(folder)).entryList(QDir::Files); }

    bool waitForStatus(const QString &status)
    {
        return QTest::qWaitFor([&] { return controller->saveStatusMessage() == status; });
    }

    const ResolvedContext editor = app(QStringLiteral("com.example.editor"), QStringLiteral("Editor"));
    const QString failed = QStringLiteral("Couldn’t save image. Try copying it again.");
};

} // namespace

TEST_F(OverlayPastedImagesTest, APasteEndsAnEditAndKeepsOrTakesTheCaption)
{
    ASSERT_TRUE(open(editor, editor));
    const NoteRecord note =
        store.notes->createNote(store.contexts->getOrCreateContext(editor).id, QStringLiteral("my note"), NoteType::note);
    controller->parts().editing.editInComposer(note);
    controller->setActiveInlineEditingItemID(QStringLiteral("other"));
    controller->parts().errorLine.setMessage(QStringLiteral("old error"));

    controller->handlePasteImageFromView(payload(QStringLiteral("from the clipboard")));
    EXPECT_EQ(controller->quickCardTab(), QuickCardTab::media);
    EXPECT_TRUE(controller->pendingMedia());
    EXPECT_EQ(controller->draftNote(), QStringLiteral("my note")) << "the composer's text is the caption";
    EXPECT_FALSE(controller->activeInlineEditingItemID());
    EXPECT_FALSE(controller->storageErrorMessage());
    EXPECT_EQ(panel().frame().height(), 420) << "room for the image";

    controller->saveDraftFromView();
    ASSERT_TRUE(waitForStatus(QStringLiteral("Media saved")));
    EXPECT_EQ(store.notes->getAllNotesForContext(note.contextId).size(), 2u);
    EXPECT_EQ(store.notes->getRecentNotesOnly(note.contextId, 5).front().content, QStringLiteral("my note"))
        << "the note itself did not change";

    // An empty composer takes the clipboard's text.
    controller->handlePasteImageFromView(payload(QStringLiteral("from the clipboard")));
    EXPECT_EQ(controller->draftNote(), QStringLiteral("from the clipboard"));

    // Leaving the media tab drops the image, the caption stays; the media tab keeps it.
    controller->setQuickCardTabFromView(QuickCardTab::media);
    EXPECT_TRUE(controller->pendingMedia());
    controller->setQuickCardTabFromView(QuickCardTab::notes);
    EXPECT_FALSE(controller->pendingMedia());
    EXPECT_EQ(controller->draftNote(), QStringLiteral("from the clipboard"));
}

TEST_F(OverlayPastedImagesTest, ReturnStoresTheImageItsThumbnailAndItsRow)
{
    ASSERT_TRUE(open(editor, editor));
    controller->handlePasteImageFromView(payload());
    controller->setDraftNote(QStringLiteral("  whiteboard "));
    controller->setQuickCardTab(QuickCardTab::links);
    const int focus = controller->inputFocusRequest();

    controller->saveDraftFromView(); // the image goes first, whatever the tab
    ASSERT_TRUE(waitForStatus(QStringLiteral("Media saved")));
    ASSERT_EQ(controller->recentMediaItems().size(), 1u);
    const NoteRecord item = controller->recentMediaItems().front();
    EXPECT_EQ(item.content, QStringLiteral("whiteboard"));
    EXPECT_EQ(controller->selectedItemID(), item.id);
    EXPECT_EQ(controller->quickCardTab(), QuickCardTab::media);
    EXPECT_FALSE(controller->pendingMedia());
    EXPECT_EQ(controller->draftNote(), QString());
    EXPECT_GT(controller->inputFocusRequest(), focus);
    EXPECT_EQ(filesIn("Attachments"), QStringList{item.id + QStringLiteral(".png")});
    EXPECT_EQ(filesIn("Thumbnails"), QStringList{item.id + QStringLiteral(".png")});
    EXPECT_EQ(controller->mediaAttachmentsByNoteID().value(item.id).width, 40);
}

TEST_F(OverlayPastedImagesTest, ASecondReturnWhileTheImageSavesStoresItOnce)
{
    media.holdStores = true;
    ASSERT_TRUE(open(editor, editor));
    controller->handlePasteImageFromView(payload());

    controller->saveDraftFromView();
    controller->saveDraftFromView();
    controller->saveTaskFromView();
    ASSERT_EQ(media.held.size(), 1u);
    EXPECT_EQ(count("SELECT COUNT(*) FROM notes"), 1);
    EXPECT_TRUE(controller->pendingMedia()) << "the image stays in the composer while it saves";

    media.release(0);
    ASSERT_TRUE(waitForStatus(QStringLiteral("Media saved")));
    EXPECT_EQ(count("SELECT COUNT(*) FROM notes"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM attachments"), 1);
    EXPECT_EQ(filesIn("Attachments").size(), 1);
}

TEST_F(OverlayPastedImagesTest, ALateSaveClearsOnlyWhatItSaved)
{
    media.holdStores = true;
    ASSERT_TRUE(open(editor, editor));
    controller->handlePasteImageFromView(payload());
    controller->saveDraftFromView();

    // Meanwhile the user pastes another image and writes its caption.
    const ClipboardImagePayload second = payload();
    controller->handlePasteImageFromView(second);
    controller->setDraftNote(QStringLiteral("the second one"));

    media.release(0);
    ASSERT_TRUE(waitForStatus(QStringLiteral("Media saved")));
    EXPECT_EQ(controller->pendingMedia(), second);
    EXPECT_EQ(controller->draftNote(), QStringLiteral("the second one"));
    EXPECT_EQ(controller->recentMediaItems().size(), 1u);

    // The second one saves on its own.
    controller->saveDraftFromView();
    ASSERT_EQ(media.held.size(), 2u);
    media.release(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->recentMediaItems().size() == 2u; }));
    EXPECT_FALSE(controller->pendingMedia());
}

TEST_F(OverlayPastedImagesTest, ASaveEndingInALaterOpeningLeavesThatOpeningAlone)
{
    media.holdStores = true;
    ASSERT_TRUE(open(editor, editor));
    controller->handlePasteImageFromView(payload());
    controller->saveDraftFromView();
    controller->hideOverlay();

    ASSERT_TRUE(open(editor, editor));
    controller->setDraftNote(QStringLiteral("typed in the new opening"));
    const int loads = linesContaining(QStringLiteral("loaded recent count="));

    media.release(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return linesContaining(QStringLiteral("saved media item id=")) == 1; }));
    EXPECT_EQ(count("SELECT COUNT(*) FROM attachments"), 1) << "the image is stored all the same";
    EXPECT_EQ(controller->draftNote(), QStringLiteral("typed in the new opening"));
    EXPECT_EQ(controller->quickCardTab(), QuickCardTab::notes);
    EXPECT_FALSE(controller->saveStatusMessage());
    EXPECT_FALSE(controller->selectedItemID());
    EXPECT_EQ(linesContaining(QStringLiteral("loaded recent count=")), loads) << "no reload";
}

TEST_F(OverlayPastedImagesTest, AFailedSaveLeavesNoRowNoFileAndTheImagePending)
{
    media.holdStores = true;
    ASSERT_TRUE(open(editor, editor));
    const ClipboardImagePayload image = payload();
    controller->handlePasteImageFromView(image);
    controller->setDraftNote(QStringLiteral("caption"));

    // The files cannot be written.
    controller->saveDraftFromView();
    media.fail(0, QStringLiteral("disk full"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->storageErrorMessage() == failed; }));
    EXPECT_EQ(count("SELECT COUNT(*) FROM notes"), 0);
    EXPECT_EQ(controller->pendingMedia(), image);
    EXPECT_EQ(controller->draftNote(), QStringLiteral("caption"));
    EXPECT_EQ(linesContaining(QStringLiteral("save media failed error=disk full")), 1);

    // The files were written but the attachment row cannot be: the stored context went away.
    controller->parts().errorLine.setMessage(std::nullopt);
    controller->saveDraftFromView();
    ASSERT_EQ(media.held.size(), 2u);
    store.manager->queue()->write([](DatabaseConnection &db) { db.execute("DELETE FROM contexts"); });
    media.release(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->storageErrorMessage() == failed; }));
    EXPECT_EQ(count("SELECT COUNT(*) FROM notes"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM attachments"), 0);
    EXPECT_TRUE(filesIn("Attachments").isEmpty());
    EXPECT_TRUE(filesIn("Thumbnails").isEmpty());
    EXPECT_EQ(controller->pendingMedia(), image);
}

// A pasted image takes its place in the card at once, from its header; its preview and its size in
// points (from its own resolution) come from a worker. One whose header reads but whose pixels do
// not is dropped, and the card says so.
TEST_F(OverlayPastedImagesTest, ThePendingImageShowsItsPlaceAtOnceAndItsPreviewWhenDecoded)
{
    ASSERT_TRUE(open(editor, editor));
    QImage image = MediaImageFixtures::twoColourImage({1280, 720}, Qt::red, Qt::blue);
    // 144 per inch: two pixels a point.
    image.setDotsPerMeterX(5669);
    image.setDotsPerMeterY(5669);
    QMimeData pasted;
    pasted.setData(QStringLiteral("image/png"), MediaImageFixtures::encoded(image, "png"));
    const ClipboardImagePayload payload = ClipboardImageService().imagePayload(pasted).value();

    controller->handlePasteImageFromView(payload);
    ASSERT_TRUE(controller->pendingMedia());
    EXPECT_TRUE(controller->pendingMedia()->previewImage.isNull()) << "nothing decoded on the window thread";
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->pendingMedia() && !controller->pendingMedia()->previewImage.isNull(); }));
    EXPECT_EQ(controller->pendingMedia()->id, payload.id);
    EXPECT_EQ(controller->pendingMedia()->previewImage.size(), QSize(256, 144));
    EXPECT_EQ(controller->pendingMedia()->width, 640);
    EXPECT_EQ(controller->pendingMedia()->height, 360);
    EXPECT_EQ(controller->pendingMedia()->imageData, payload.imageData) << "the bytes stored are the clipboard's";

    QByteArray broken = MediaImageFixtures::encoded(image, "png");
    broken.truncate(200);
    QMimeData brokenPaste;
    brokenPaste.setData(QStringLiteral("image/png"), broken);
    const std::optional<ClipboardImagePayload> brokenPayload = ClipboardImageService().imagePayload(brokenPaste);
    ASSERT_TRUE(brokenPayload) << "its header reads";
    controller->handlePasteImageFromView(*brokenPayload);
    EXPECT_TRUE(controller->pendingMedia());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !controller->pendingMedia(); }));
    EXPECT_EQ(controller->saveStatusMessage(), failed);
}

TEST_F(OverlayPastedImagesTest, AClipboardOfferingOnlyBmpIsDecodedOnWorkersAndStoredAsPng)
{
    ASSERT_TRUE(open(editor, editor));
    const QImage image = MediaImageFixtures::twoColourImage({600, 300}, Qt::red, Qt::blue);
    PasteboardContents contents;
    contents.outcome = PasteboardContents::Outcome::read;
    contents.formats.append({QStringLiteral("image/bmp"), MediaImageFixtures::encoded(image, "bmp")});
    const std::unique_ptr<QMimeData> pasted = contents.mimeData();
    EXPECT_FALSE(pasted->hasImage()) << "not decoded on the window thread";
    const ClipboardImagePayload payload = ClipboardImageService().imagePayload(*pasted).value();

    controller->handlePasteImageFromView(payload);
    ASSERT_TRUE(controller->pendingMedia());
    EXPECT_TRUE(controller->pendingMedia()->previewImage.isNull());
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->pendingMedia() && !controller->pendingMedia()->previewImage.isNull(); }));
    EXPECT_EQ(controller->pendingMedia()->previewImage.size(), QSize(256, 128));

    controller->saveDraftFromView();
    ASSERT_TRUE(waitForStatus(QStringLiteral("Media saved")));
    const NoteRecord item = controller->recentMediaItems().front();
    EXPECT_EQ(filesIn("Attachments"), QStringList{item.id + QStringLiteral(".png")});
    EXPECT_EQ(controller->mediaAttachmentsByNoteID().value(item.id).mimeType, QStringLiteral("image/png"));
    EXPECT_EQ(controller->mediaAttachmentsByNoteID().value(item.id).width, 600);
}

// Two programs on one data folder: while an image saves (its file written, its row not yet), the
// other program's start-up sweep cannot hold the folder; while that sweep holds it, Return saves
// nothing and keeps the image, and the next Return saves it.
TEST_F(OverlayPastedImagesTest, AnImageSaveAndAnotherProgramsSweepNeverOverlap)
{
    const QString dataFolder = QFileInfo(mediaFolder("Attachments")).absolutePath();
    media.holdStores = true;
    ASSERT_TRUE(open(editor, editor));
    controller->handlePasteImageFromView(payload());
    controller->saveDraftFromView();
    ASSERT_EQ(media.held.size(), 1u);
    EXPECT_FALSE(DataFolderLock(dataFolder, DataFolderLock::Mode::exclusive).isHeld());
    media.release(0);
    ASSERT_TRUE(waitForStatus(QStringLiteral("Media saved")));
    EXPECT_TRUE(DataFolderLock(dataFolder, DataFolderLock::Mode::exclusive).isHeld()) << "the finished save lets go";

    media.holdStores = false;
    controller->handlePasteImageFromView(payload());
    {
        const DataFolderLock otherProgramsSweep(dataFolder, DataFolderLock::Mode::exclusive);
        ASSERT_TRUE(otherProgramsSweep.isHeld());
        controller->saveDraftFromView();
        EXPECT_EQ(count("SELECT COUNT(*) FROM notes"), 1);
        EXPECT_TRUE(controller->pendingMedia());
    }
    controller->saveDraftFromView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return count("SELECT COUNT(*) FROM attachments") == 2; }));
    EXPECT_EQ(filesIn("Attachments").size(), 2);
}

// An image still on its way shows its place and "Receiving…" at once; Return meanwhile says so and
// stores nothing; the image takes the place when it comes, and a place no image came for goes.
TEST_F(OverlayPastedImagesTest, AnImageOnItsWayShowsItsPlaceAndReturnSaysSo)
{
    ASSERT_TRUE(open(editor, editor));
    controller->receivingPastedImageFromView(true);
    ASSERT_TRUE(controller->pendingMedia());
    EXPECT_TRUE(controller->pendingMedia()->imageData.isEmpty());
    EXPECT_EQ(controller->quickCardTab(), QuickCardTab::media);
    EXPECT_EQ(panel().frame().height(), 420) << "room for the image";

    controller->saveDraftFromView();
    EXPECT_TRUE(controller->saveStatusMessage() == QStringLiteral("The image is still arriving."));
    const QString contextId = store.contexts->getOrCreateContext(editor).id;
    EXPECT_TRUE(store.notes->getAllNotesForContext(contextId).empty());

    const ClipboardImagePayload image = payload();
    controller->handlePasteImageFromView(image);
    controller->receivingPastedImageFromView(false);
    ASSERT_TRUE(controller->pendingMedia());
    EXPECT_EQ(controller->pendingMedia()->id, image.id);
    controller->saveDraftFromView();
    ASSERT_TRUE(waitForStatus(QStringLiteral("Media saved")));

    // Nothing came (the app that copied stopped answering): the place goes.
    controller->receivingPastedImageFromView(true);
    controller->receivingPastedImageFromView(false);
    EXPECT_FALSE(controller->pendingMedia());

    // Dropped with Escape while it came: the image that comes later is not shown.
    controller->receivingPastedImageFromView(true);
    controller->cancelPendingMediaFromView();
    controller->handlePasteImageFromView(payload());
    controller->receivingPastedImageFromView(false);
    EXPECT_FALSE(controller->pendingMedia());
}
