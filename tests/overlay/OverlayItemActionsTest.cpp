#include "OverlayControllerFixture.h"

#include "support/TestFiles.h"
#include "views/ComposerRules.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tallowmark;

namespace {

class OverlayItemActionsTest : public OverlayControllerFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(open(editor, editor));
        contextId = controller->databaseContext()->id;
    }

    NoteRecord addItem(NoteType type, const QString &content, std::optional<QString> url = std::nullopt)
    {
        store.clock.advance(1);
        const NoteRecord item = type == NoteType::link
            ? store.notes->createLink(contextId, content, *url, QStringLiteral("example.com"), content, std::nullopt)
            : store.notes->createNote(contextId, content, type);
        controller->loadItemsForCurrentDatabaseContext(false);
        return item;
    }

    NoteRecord addCaptionedImage(const QString &caption)
    {
        store.clock.advance(1);
        const NoteRecord item = store.notes->createMedia(contextId, caption);
        store.attachments->createAttachment(item.id, contextId, QStringLiteral("/tmp/image.png"), std::nullopt,
                                            QStringLiteral("image/png"), 640, 480, 1024);
        controller->loadItemsForCurrentDatabaseContext(false);
        return item;
    }

    const ResolvedContext editor = app(QStringLiteral("com.example.editor"), QStringLiteral("Editor"));
    QString contextId;
};

} // namespace

TEST_F(OverlayItemActionsTest, OnlyWebLinksReachTheBrowser)
{
    const struct {
        const char *intent;
        std::optional<QString> url;
        bool opened;
    } cases[] = {
        {"https", QStringLiteral("https://example.com/a?b=1"), true},
        {"http", QStringLiteral("http://example.com"), true},
        {"a script", QStringLiteral("javascript:alert(1)"), false},
        {"a local file", QStringLiteral("file:///etc/passwd"), false},
        {"a desktop entry", QStringLiteral("file:///tmp/x.desktop"), false},
        {"no scheme", QStringLiteral("example.com"), false},
        {"no host", QStringLiteral("https:///path"), false},
        {"no address at all", std::nullopt, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.intent);
        workspace.openedURLs.clear();
        controller->parts().errorLine.setMessage(std::nullopt);
        NoteRecord link = addItem(NoteType::note, QStringLiteral("link"));
        link.type = NoteType::link;
        link.url = c.url;

        controller->selectQuickItemFromView(link);
        EXPECT_EQ(controller->selectedItemID(), link.id);
        EXPECT_EQ(workspace.openedURLs.size(), c.opened ? 1 : 0);
        EXPECT_EQ(controller->storageErrorMessage().has_value(), !c.opened);
    }

    workspace.opensURLs = false;
    controller->parts().errorLine.setMessage(std::nullopt);
    controller->openLinkFromView(addItem(NoteType::link, QStringLiteral("l"), QStringLiteral("https://example.com")));
    EXPECT_EQ(controller->storageErrorMessage(), QStringLiteral("Couldn’t open that link."));
}

TEST_F(OverlayItemActionsTest, OnlyOurOwnImageFilesAreRevealedOrOpened)
{
    QTemporaryDir outside;
    const QString outsideFile = outside.filePath(QStringLiteral("secret.png"));
    const QString link = mediaFolder("Attachments") + QStringLiteral("/link.png");
    const struct {
        const char *intent;
        QString path;
        bool write;
        bool revealed;
        bool opened;
    } cases[] = {
        {"our image", mediaFolder("Attachments") + QStringLiteral("/a.png"), true, true, true},
        {"a desktop entry among our files", mediaFolder("Attachments") + QStringLiteral("/run.desktop"), true, true,
         false},
        {"a file elsewhere", outsideFile, true, false, false},
        {"a link out of our folder", link, false, false, false},
        {"a thumbnail", mediaFolder("Thumbnails") + QStringLiteral("/t.png"), true, false, false},
        {"a relative path", QStringLiteral("Attachments/a.png"), false, false, false},
        {"a missing file", mediaFolder("Attachments") + QStringLiteral("/gone.png"), false, false, false},
    };
    writeFile(outsideFile, {});
    ASSERT_TRUE(QFile::link(outsideFile, link));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.intent);
        workspace.openedURLs.clear();
        workspace.revealedPaths.clear();
        const NoteRecord item = addImage(c.path, 10, 10, c.write);

        controller->revealMediaFromView(item);
        controller->parts().mediaPreview.openExternally(item);
        EXPECT_EQ(controller->selectedItemID(), item.id);
        EXPECT_EQ(workspace.revealedPaths, c.revealed ? QStringList{c.path} : QStringList{});
        EXPECT_EQ(workspace.openedURLs, c.opened ? QList<QUrl>{QUrl::fromLocalFile(c.path)} : QList<QUrl>{});
    }
}

TEST_F(OverlayItemActionsTest, CopyingTextLinksKeysAndImages)
{
    controller->copyItemTextFromView(addItem(NoteType::note, QStringLiteral("  the text \n")));
    EXPECT_EQ(pasteboard.text, QStringLiteral("the text"));
    EXPECT_EQ(controller->saveStatusMessage(), QStringLiteral("Copied"));

    NoteRecord blank = addItem(NoteType::note, QStringLiteral("x"));
    blank.content = QStringLiteral(" \n ");
    const int writes = pasteboard.writes;
    controller->copyItemTextFromView(blank);
    EXPECT_EQ(pasteboard.writes, writes) << "nothing to copy";
    EXPECT_EQ(controller->selectedItemID(), blank.id);

    controller->copyLinkFromView(addItem(NoteType::link, QStringLiteral("l"), QStringLiteral("https://example.com/p")));
    EXPECT_EQ(pasteboard.text, QStringLiteral("https://example.com/p"));

    controller->copyContextKeyFromView();
    EXPECT_EQ(pasteboard.text, QStringLiteral("app:com.example.editor"));
    EXPECT_EQ(controller->saveStatusMessage(), QStringLiteral("Context key copied"));

    // An unreadable image leaves the clipboard alone; a readable one replaces it. Both are read on one
    // worker, in order.
    const int before = pasteboard.writes;
    controller->copyMediaFromView(addImage(mediaFolder("Attachments") + QStringLiteral("/missing.png"), 10, 10, false));
    controller->copyMediaFromView(addImage(mediaFolder("Attachments") + QStringLiteral("/b.png")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pasteboard.image.has_value(); }));
    EXPECT_EQ(pasteboard.writes, before + 1);
    EXPECT_EQ(pasteboard.image->size(), QSize(10, 10));
    EXPECT_EQ(controller->saveStatusMessage(), QStringLiteral("Copied"));
}

TEST_F(OverlayItemActionsTest, FlagsFollowTheRowAsItWasShown)
{
    const NoteRecord task = addItem(NoteType::task, QStringLiteral("ship it"));
    controller->toggleTaskFromView(task);
    NoteRecord shown = store.notes->getRecentTasks(contextId, 5).front();
    EXPECT_TRUE(shown.completed);
    controller->toggleTaskFromView(shown);
    EXPECT_FALSE(store.notes->getRecentTasks(contextId, 5).front().completed);

    controller->togglePinFromView(task);
    EXPECT_TRUE(store.notes->getRecentTasks(contextId, 5).front().pinned);
    EXPECT_TRUE(controller->recentTaskItems().front().pinned) << "the lists were read again";
}

TEST_F(OverlayItemActionsTest, ArchiveAndDeleteLetGoOfTheItemEverywhere)
{
    const NoteRecord edited = addItem(NoteType::note, QStringLiteral("being edited"));
    const NoteRecord other = addItem(NoteType::note, QStringLiteral("other"));
    controller->selectQuickItemFromView(edited);
    controller->archiveItemFromView(other);
    EXPECT_EQ(controller->draftNote(), QStringLiteral("being edited")) << "another item leaves the draft";
    controller->archiveItemFromView(edited);
    EXPECT_EQ(controller->draftNote(), QString());

    // Deleting an image whose preview is open closes it without taking the keyboard.
    const QString file = mediaFolder("Attachments") + QStringLiteral("/shown.png");
    const QString thumbnail = mediaFolder("Thumbnails") + QStringLiteral("/shown.png");
    writeFile(thumbnail, {});
    const NoteRecord image = addImage(file, 10, 10, true, thumbnail);
    controller->openMediaPreviewFromView(image);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->parts().mediaPreview.shownItemID() == image.id; }));
    const int focus = controller->inputFocusRequest();

    controller->deleteItemFromView(image);
    EXPECT_FALSE(panels.previewPanel->isShown());
    EXPECT_FALSE(controller->parts().mediaPreview.shownItemID());
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(thumbnail));
    EXPECT_EQ(count("SELECT COUNT(*) FROM attachments"), 0);
    EXPECT_TRUE(controller->recentMediaItems().empty());
    settle();
    EXPECT_EQ(controller->inputFocusRequest(), focus);

    // A stored path outside our folders is never removed.
    QTemporaryDir outside;
    const QString foreign = outside.filePath(QStringLiteral("keep.png"));
    const NoteRecord imported = addImage(foreign);
    controller->deleteItemFromView(imported);
    EXPECT_TRUE(QFile::exists(foreign));
    EXPECT_EQ(count("SELECT COUNT(*) FROM notes WHERE type = 'media'"), 0);
}

TEST_F(OverlayItemActionsTest, InlineEdits)
{
    const NoteRecord note = addItem(NoteType::note, QStringLiteral("note"));
    const NoteRecord image = addImage(mediaFolder("Attachments") + QStringLiteral("/c.png"));
    controller->setActiveInlineEditingItemID(note.id);

    EXPECT_FALSE(controller->updateItemFromView(note, QStringLiteral("  \n"))) << "a note cannot be emptied";
    EXPECT_EQ(controller->activeInlineEditingItemID(), note.id);
    EXPECT_TRUE(controller->updateItemFromView(note, QStringLiteral(" better note ")));
    EXPECT_FALSE(controller->activeInlineEditingItemID());
    EXPECT_EQ(store.notes->getRecentNotesOnly(contextId, 5).front().content, QStringLiteral("better note"));
    EXPECT_TRUE(controller->updateItemFromView(image, QStringLiteral(" "))) << "a caption can";
    EXPECT_EQ(controller->recentMediaItems().front().content, QString());

    // Deleted elsewhere: refused, the editor stays open, and it says why.
    controller->setActiveInlineEditingItemID(note.id);
    store.notes->deleteNote(note.id);
    EXPECT_FALSE(controller->updateItemFromView(note, QStringLiteral("lost?")));
    EXPECT_EQ(controller->activeInlineEditingItemID(), note.id);
    EXPECT_EQ(controller->storageErrorMessage(), CardErrorLine::editedItemGoneMessage);
}

TEST_F(OverlayItemActionsTest, TheExpandedViewsRecentNotes)
{
    const NoteRecord pinned = addItem(NoteType::note, QStringLiteral("pinned"));
    store.notes->pinNote(pinned.id, true);
    addItem(NoteType::task, QStringLiteral("open task"));
    const NoteRecord done = addItem(NoteType::task, QStringLiteral("done task"));
    store.notes->completeTask(done.id, true);
    addItem(NoteType::link, QStringLiteral("link"), QStringLiteral("https://example.com"));
    addItem(NoteType::note, QStringLiteral("plain"));
    controller->transition(OverlayMode::expandedContext);

    QStringList contents;
    for (const NoteRecord &item : controller->expandedRecentNoteItems())
        contents.append(item.content);
    EXPECT_EQ(contents, (QStringList{QStringLiteral("plain"), QStringLiteral("done task")}));
}

// A note longer than an item holds (from an older store or a backup) opens in no editor, where
// laying out ten megabytes would hold the window for minutes: it stays shown shortened, the line
// says why, and it can still be copied whole. One at the limit is edited as any other.
TEST_F(OverlayItemActionsTest, AnItemLongerThanAnItemHoldsIsNotOpenedForEditing)
{
    const NoteRecord huge = addItem(NoteType::note, QString(10 * 1024 * 1024, QLatin1Char('x')));
    const NoteRecord atLimit = addItem(NoteType::task, QString(ComposerRules::maximumItemTextLength, QLatin1Char('y')));

    controller->selectQuickItemFromView(huge);
    EXPECT_EQ(controller->selectedItemID(), huge.id);
    EXPECT_TRUE(controller->draftNote().isEmpty()) << "the composer is not given ten megabytes";
    EXPECT_EQ(controller->storageErrorMessage(), ItemEditing::itemTooLongToEditMessage);
    controller->editItemInlineFromView(huge);
    EXPECT_FALSE(controller->activeInlineEditingItemID());
    controller->copyItemTextFromView(huge);
    EXPECT_EQ(pasteboard.text, std::optional<QString>(huge.content));

    controller->parts().errorLine.setMessage(std::nullopt);
    controller->selectQuickItemFromView(atLimit);
    EXPECT_EQ(controller->draftNote(), atLimit.content);
    controller->clearDraft();
    controller->editItemInlineFromView(atLimit);
    EXPECT_EQ(controller->activeInlineEditingItemID(), atLimit.id);
    EXPECT_FALSE(controller->storageErrorMessage());
}

// The lists hold only the start of a long text; an editor, an inline editor and a copy get the
// whole text read again, and a text longer than an item holds is refused by its listed length.
TEST_F(OverlayItemActionsTest, ListedRowsOfLongTextsAreOpenedAndCopiedWhole)
{
    const QString overLimit = QString(ComposerRules::maximumItemTextLength + 1, QLatin1Char('z'));
    const struct Case {
        const char *name;
        QString content;
        bool editable;
    } cases[] = {
        {"short", QStringLiteral("short note"), true},
        {"a little longer than a list shows", QString(NoteRecord::listedContentLength + 1, QLatin1Char('a')), true},
        {"as long as an item may be", QString(ComposerRules::maximumItemTextLength, QLatin1Char('b')), true},
        {"longer than an item may be", overLimit, false},
        {"ten megabytes", QString(10 * 1024 * 1024, QLatin1Char('c')), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        controller->transition(OverlayMode::quickCard);
        controller->clearDraft();
        controller->parts().errorLine.setMessage(std::nullopt);
        controller->setActiveInlineEditingItemID(std::nullopt);
        const NoteRecord stored = addItem(NoteType::note, c.content);
        ASSERT_FALSE(controller->recentItems().empty());
        const NoteRecord row = controller->recentItems().front();
        ASSERT_EQ(row.id, stored.id);
        EXPECT_EQ(row.isShortened(), c.content.size() > NoteRecord::listedContentLength);
        EXPECT_LE(row.content.size(), NoteRecord::listedContentLength);

        controller->selectQuickItemFromView(row);
        EXPECT_TRUE(controller->draftNote() == (c.editable ? c.content : QString()));
        EXPECT_EQ(controller->storageErrorMessage(),
                  c.editable ? std::nullopt : std::optional(ItemEditing::itemTooLongToEditMessage));
        controller->clearDraft();

        controller->transition(OverlayMode::expandedContext);
        const auto listed = std::ranges::find(controller->allItems(), stored.id, &NoteRecord::id);
        ASSERT_NE(listed, controller->allItems().end());
        controller->editItemInlineFromView(*listed);
        EXPECT_EQ(controller->activeInlineEditingItemID(), c.editable ? std::optional(stored.id) : std::nullopt);
        if (c.editable) {
            const auto shown = std::ranges::find(controller->allItems(), stored.id, &NoteRecord::id);
            ASSERT_NE(shown, controller->allItems().end());
            EXPECT_TRUE(shown->content == c.content) << "the inline editor opens on the whole text";
            EXPECT_FALSE(shown->isShortened());
        }

        pasteboard.text.reset();
        controller->copyItemTextFromView(row);
        ASSERT_TRUE(QTest::qWaitFor([&] { return pasteboard.text.has_value(); }));
        EXPECT_TRUE(*pasteboard.text == c.content) << "copied whole";
        store.notes->archiveNote(stored.id);
    }
}

TEST_F(OverlayItemActionsTest, ListedCaptionsOfImagesAreEditedWhole)
{
    const struct Case {
        const char *name;
        QString caption;
        bool editable;
    } cases[] = {
        {"short", QStringLiteral("a caption"), true},
        {"a little longer than a list shows", QString(NoteRecord::listedContentLength + 1, QLatin1Char('a')), true},
        {"as long as an item may be", QString(ComposerRules::maximumItemTextLength, QLatin1Char('b')), true},
        {"longer than an item may be", QString(ComposerRules::maximumItemTextLength + 1, QLatin1Char('z')), false},
        {"ten megabytes", QString(10 * 1024 * 1024, QLatin1Char('c')), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        controller->transition(OverlayMode::quickCard);
        controller->parts().errorLine.setMessage(std::nullopt);
        controller->setActiveInlineEditingItemID(std::nullopt);
        const NoteRecord stored = addCaptionedImage(c.caption);
        const bool shortened = c.caption.size() > NoteRecord::listedContentLength;
        ASSERT_FALSE(controller->mediaItems().empty());
        ASSERT_FALSE(controller->recentMediaItems().empty());
        for (const auto &[list, row] : {std::pair{"media", controller->mediaItems().front().note},
                                        std::pair{"the quick card's media tab", controller->recentMediaItems().front()}}) {
            SCOPED_TRACE(list);
            ASSERT_EQ(row.id, stored.id);
            EXPECT_EQ(row.isShortened(), shortened);
            EXPECT_LE(row.content.size(), NoteRecord::listedContentLength);
        }

        controller->transition(OverlayMode::expandedContext);
        const auto listed = std::ranges::find(controller->mediaItems(), stored.id, &MediaItem::id);
        ASSERT_NE(listed, controller->mediaItems().end());
        controller->editItemInlineFromView(listed->note);
        EXPECT_EQ(controller->activeInlineEditingItemID(), c.editable ? std::optional(stored.id) : std::nullopt);
        EXPECT_EQ(controller->storageErrorMessage(),
                  c.editable ? std::nullopt : std::optional(ItemEditing::itemTooLongToEditMessage));
        const auto shown = std::ranges::find(controller->mediaItems(), stored.id, &MediaItem::id);
        ASSERT_NE(shown, controller->mediaItems().end());
        if (c.editable) {
            EXPECT_TRUE(shown->note.content == c.caption) << "the caption editor opens on the whole caption";
            EXPECT_FALSE(shown->note.isShortened());
            const QString edited = c.caption + QStringLiteral(" edited");
            if (edited.size() <= ComposerRules::maximumItemTextLength) {
                EXPECT_TRUE(controller->updateItemFromView(shown->note, edited));
                EXPECT_TRUE(store.notes->note(stored.id)->content == edited);
            }
        } else {
            EXPECT_TRUE(shown->note.isShortened()) << "a caption too long to edit stays shortened";
            EXPECT_TRUE(store.notes->note(stored.id)->content == c.caption) << "and stored as it was";
        }
        store.notes->archiveNote(stored.id);
    }
}
