#include "OverlayControllerFixture.h"

using namespace tallowmark;

namespace {

class OverlayMediaPreviewTest : public OverlayControllerFixture {
protected:
    // An image in our Attachments folder.
    NoteRecord addImage(const QString &name, std::optional<qint64> width, std::optional<qint64> height,
                        bool write = true)
    {
        return OverlayControllerFixture::addImage(mediaFolder("Attachments") + QLatin1Char('/') + name, width, height,
                                                  write);
    }

    bool waitForPreviewOf(const NoteRecord &item)
    {
        return QTest::qWaitFor([&] { return controller->parts().mediaPreview.shownItemID() == item.id; });
    }

    const ResolvedContext editor = app(QStringLiteral("com.example.editor"), QStringLiteral("Editor"));
};

} // namespace

// Frames are in global coordinates with y downwards: the main screen's usable area is (0, 25) to
// (1440, 900).
TEST_F(OverlayMediaPreviewTest, ThePanelGoesBesideTheCardAndIsSizedByTheImage)
{
    const ScreenGeometry narrow{QStringLiteral("Narrow"), QRectF(0, 0, 1000, 900), QRectF(0, 25, 1000, 875)};
    const struct {
        const char *intent;
        ScreenGeometry screen;
        HotCorner corner;
        std::optional<qint64> width;
        std::optional<qint64> height;
        bool readable;
        QSize displaySize;
        QRect frame;
    } cases[] = {
        {"left of a bottom-right card, kept 20 above the bottom", mainScreen(), HotCorner::bottomRight, 100, 50, true,
         {145, 72}, {498, 560, 480, 320}},
        {"right of a top-left card, kept 20 below the top", mainScreen(), HotCorner::topLeft, 100, 50, true,
         {145, 72}, {462, 45, 480, 320}},
        {"a large image on a narrow screen is centred", narrow, HotCorner::bottomRight, 4000, 3000, true, {724, 543},
         {120, 140, 760, 645}},
        {"no recorded size: the file's own", mainScreen(), HotCorner::bottomRight, std::nullopt, 50, true,
         {14, 14}, {498, 560, 480, 320}},
        {"no recorded size, no file: 640 by 480", mainScreen(), HotCorner::topLeft, std::nullopt, std::nullopt, false,
         {724, 543}, {462, 45, 760, 645}},
    };
    int shown = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.intent);
        screens.attached = {c.screen};
        screens.main = c.screen;
        controller->hideOverlay();
        ASSERT_TRUE(open(editor, editor, OverlayTriggerSource::hotCorner, c.corner, c.screen));
        const NoteRecord item = addImage(QStringLiteral("%1.png").arg(shown), c.width, c.height, c.readable);

        controller->selectQuickItemFromView(item);
        ASSERT_TRUE(waitForPreviewOf(item));
        ASSERT_EQ(previewContents.size(), std::size_t(++shown));
        const MediaPreviewContent &content = previewContents.back();
        EXPECT_EQ(content.mediaItem.note.id, item.id);
        EXPECT_EQ(content.image.has_value(), c.readable);
        EXPECT_EQ(content.displayImageSize, c.displaySize);
        EXPECT_EQ(panels.previewPanel->frame(), c.frame);
        EXPECT_TRUE(panels.previewPanel->isKey());
        EXPECT_EQ(controller->selectedItemID(), item.id);
    }
    EXPECT_EQ(panels.previewPanelsMade, 1) << "made once, then reused";
}

TEST_F(OverlayMediaPreviewTest, TheLastPreviewAskedForIsTheOneShown)
{
    ASSERT_TRUE(open(editor, editor));
    const NoteRecord first = addImage(QStringLiteral("first.png"), 10, 10);
    const NoteRecord second = addImage(QStringLiteral("second.png"), 10, 10);
    controller->openMediaPreviewFromView(first);
    controller->openMediaPreviewFromView(second);
    ASSERT_TRUE(waitForPreviewOf(second));
    ASSERT_EQ(previewContents.size(), 1u);
    EXPECT_EQ(previewContents.front().mediaItem.note.id, second.id);

    // Its buttons act on its item.
    previewContents.front().onReveal();
    EXPECT_EQ(workspace.revealedPaths.size(), 1);
    previewContents.front().onClose();
    EXPECT_FALSE(panels.previewPanel->isShown());
}

TEST_F(OverlayMediaPreviewTest, TheExpandedViewPreviewsInPlace)
{
    ASSERT_TRUE(open(editor, editor));
    const NoteRecord item = addImage(QStringLiteral("a.png"), 10, 10);

    // From a quick-card row into the expanded view: the panel closes, the media tab is chosen.
    controller->openMediaPreviewFromView(item);
    ASSERT_TRUE(waitForPreviewOf(item));
    controller->openMediaInExpandedFromView(item);
    EXPECT_FALSE(panels.previewPanel->isShown());
    EXPECT_EQ(controller->mode(), OverlayMode::expandedContext);
    EXPECT_EQ(controller->quickCardTab(), QuickCardTab::media);
    EXPECT_FALSE(controller->previewedMediaNoteID());

    controller->openMediaPreviewFromView(item);
    EXPECT_EQ(controller->previewedMediaNoteID(), item.id);
    EXPECT_EQ(previewContents.size(), 1u) << "no floating panel";

    // An item without a listed image previews nothing.
    NoteRecord unlisted = item;
    unlisted.id = QStringLiteral("unlisted");
    controller->setPreviewedMediaNoteID(std::nullopt);
    controller->openMediaPreviewFromView(unlisted);
    EXPECT_FALSE(controller->previewedMediaNoteID());
}
