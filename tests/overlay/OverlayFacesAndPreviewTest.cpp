#include "OverlayControllerFixture.h"

#include <QWidget>

using namespace tallowmark;

namespace {

class OverlayFacesAndPreviewTest : public OverlayControllerFixture {
protected:
    QString editorId() { return store.contexts->getOrCreateContext(editor).id; }

    const ResolvedContext editor = app(QStringLiteral("com.example.editor"), QStringLiteral("Editor"));
};

} // namespace

TEST_F(OverlayFacesAndPreviewTest, TheCardGrowsWithItsRowsAtItsCorner)
{
    ASSERT_TRUE(open(editor, editor, OverlayTriggerSource::hotCorner, HotCorner::topRight, mainScreen()));
    EXPECT_EQ(panel().frame(), QRect(996, 53, 416, 292));

    const QString id = editorId();
    store.notes->createNote(id, QStringLiteral("one"), NoteType::note);
    store.notes->createNote(id, QStringLiteral("two"), NoteType::note);
    controller->loadItemsForCurrentDatabaseContext(true);
    ASSERT_FALSE(panel().animatedFrames.empty());
    EXPECT_EQ(panel().animatedFrames.back(), QRect(996, 53, 416, 338)) << "still at the triggering corner";
    EXPECT_EQ(panel().lastAnimationDuration, std::chrono::milliseconds(210));
    EXPECT_EQ(linesContaining(QStringLiteral("quick card height updated; recentCount=2 panelFrame={{996, 53}, {416, 338}}")),
              1);

    // Nothing changed: nothing moves and nothing is logged.
    const std::size_t animations = panel().animatedFrames.size();
    const int updates = linesContaining(QStringLiteral("quick card height updated"));
    controller->resizeQuickCardToContentIfNeeded(true);
    EXPECT_EQ(panel().animatedFrames.size(), animations);
    EXPECT_EQ(linesContaining(QStringLiteral("quick card height updated")), updates);

    // A pasted image makes room for itself, whatever the tab.
    controller->parts().draft.setPendingMedia(ClipboardImagePayload{});
    controller->resizeQuickCardToContentIfNeeded(false);
    EXPECT_EQ(panel().frame(), QRect(996, 53, 416, 420));
}

// The row under the pointer stays still: with the pointer on the card a new height keeps the card's
// top, as far as the screen's margin allows; once the pointer has left, the card is back at its corner.
TEST_F(OverlayFacesAndPreviewTest, UnderThePointerTheCardKeepsItsTopUntilThePointerLeaves)
{
    ASSERT_TRUE(open(editor, editor)); // bottom right of the main screen
    const QString id = editorId();
    for (const char *text : {"one", "two", "three"})
        store.notes->createNote(id, QString::fromLatin1(text), NoteType::note);
    for (const char *text : {"task one", "task two"})
        store.notes->createNote(id, QString::fromLatin1(text), NoteType::task);
    controller->loadItemsForCurrentDatabaseContext(true);
    ASSERT_EQ(panel().frame(), QRect(996, 496, 416, 376)) << "away from the pointer it grows from its corner";

    screens.pointer = QPointF(1100, 560);
    controller->setQuickCardTabFromView(QuickCardTab::links); // no links: 292 high
    EXPECT_EQ(panel().frame(), QRect(996, 496, 416, 292)) << "the top stays under the pointer";
    EXPECT_EQ(panel().animatedFrames.back(), panel().frame());
    EXPECT_EQ(linesContaining(QStringLiteral("panelFrame={{996, 496}, {416, 292}}")), 1);
    controller->setQuickCardTabFromView(QuickCardTab::tasks); // two tasks: 338 high, room below
    EXPECT_EQ(panel().frame(), QRect(996, 496, 416, 338));

    screens.pointer = QPointF(300, 300);
    ASSERT_TRUE(panels.overlayCallbacks.onPointerLeft);
    panels.overlayCallbacks.onPointerLeft();
    EXPECT_EQ(panel().frame(), QRect(996, 534, 416, 338)) << "back at its corner once the pointer has left";

    // At the corner there is no room below: growing, the card rises by what does not fit.
    screens.pointer = QPointF(1100, 700);
    controller->setQuickCardTabFromView(QuickCardTab::notes);
    EXPECT_EQ(panel().frame(), QRect(996, 496, 416, 376));
}

TEST_F(OverlayFacesAndPreviewTest, TheExpandedFaceAndBackKeepTheCorner)
{
    ASSERT_TRUE(open(editor, editor));
    const QRect quickFrame = panel().frame();

    controller->toggleExpandedMode();
    EXPECT_EQ(controller->presentationState(), OverlayPresentationState::openExpanded);
    EXPECT_EQ(panel().frame(), QRect(692, 312, 720, 560));

    controller->toggleExpandedMode();
    EXPECT_EQ(controller->presentationState(), OverlayPresentationState::openQuickCard);
    EXPECT_EQ(panel().frame(), quickFrame);
}

TEST_F(OverlayFacesAndPreviewTest, TheExpandedFaceIsPinnedLeftOnANarrowScreen)
{
    const ScreenGeometry narrow{QStringLiteral("Narrow"), QRectF(0, 0, 700, 900), QRectF(0, 25, 700, 875)};
    screens.attached = {narrow};
    screens.main = narrow;
    ASSERT_TRUE(open(editor, editor));
    controller->transition(OverlayMode::expandedContext);
    EXPECT_EQ(panel().frame(), QRect(0, 312, 720, 560));
    EXPECT_EQ(log.linesWith(QStringLiteral("[TallowMarkPlacement] finalFrame={{0, 312}, {720, 560}} "
                                           "clampedFrom={{-48, 312}, {720, 560}}"))
                  .size(),
              1);
}

TEST_F(OverlayFacesAndPreviewTest, AClosedOverlayHasNoFaceToSwitch)
{
    controller->transition(OverlayMode::expandedContext);
    EXPECT_EQ(controller->mode(), OverlayMode::quickCard);
    EXPECT_EQ(controller->presentationState(), OverlayPresentationState::closed);
    EXPECT_EQ(panels.overlayPanelsMade, 0);
}

TEST_F(OverlayFacesAndPreviewTest, ThePreviewPanelIsBuiltOncePresentedAsKeyAndClosedWithoutRefocus)
{
    ASSERT_TRUE(open(editor, editor));
    PanelSurface &preview = controller->parts().mediaPreview.makePanelIfNeeded();
    EXPECT_EQ(&preview, &controller->parts().mediaPreview.makePanelIfNeeded());
    EXPECT_EQ(panels.previewPanelsMade, 1);
    EXPECT_EQ(preview.level(), PanelLevel::status);

    const QRect frame = controller->parts().mediaPreview.frame(QSize(480, 320), mainScreen());
    EXPECT_EQ(frame, QRect(498, 560, 480, 320)) << "left of the bottom-right card, 18 away";
    preview.setFrame(frame);
    controller->parts().mediaPreview.present(preview, mainScreen());
    controller->parts().mediaPreview.setShownItemID(QStringLiteral("M"));
    EXPECT_TRUE(preview.isKey());
    EXPECT_FALSE(panel().isKey());
    EXPECT_TRUE(controller->containsTallowMarkOwnedWindow(QPointF(500, 600)));
    EXPECT_EQ(linesContaining(QStringLiteral("media preview presented screenFrame={{0, 0}, {1440, 900}} "
                                             "panelFrame={{498, 560}, {480, 320}}")),
              1);

    // Switching the face closes it, without handing the keyboard back.
    const int focus = controller->inputFocusRequest();
    controller->transition(OverlayMode::expandedContext);
    EXPECT_FALSE(preview.isShown());
    EXPECT_FALSE(controller->parts().mediaPreview.shownItemID());
    settle();
    EXPECT_EQ(panels.previewPanel->orderOutCount, 1) << "ordering it out did not close it twice";
    EXPECT_EQ(controller->inputFocusRequest(), focus);
}

TEST_F(OverlayFacesAndPreviewTest, EscapeOrAClickElsewhereClosesThePreviewAndRefocusesTheCard)
{
    // The application must be active for the card to take the keyboard back.
    QWidget active;
    active.setGeometry(10, 10, 50, 50);
    active.show();
    active.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&active));

    ASSERT_TRUE(open(editor, editor));
    PanelSurface &preview = controller->parts().mediaPreview.makePanelIfNeeded();
    controller->parts().mediaPreview.present(preview, mainScreen());
    int focus = controller->inputFocusRequest();

    panels.previewCallbacks.onEscapePressed();
    EXPECT_FALSE(preview.isShown());
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller->inputFocusRequest() == focus + 1; }));
    EXPECT_TRUE(panel().isKey());
    EXPECT_EQ(panels.previewPanel->orderOutCount, 1);

    controller->parts().mediaPreview.present(preview, mainScreen());
    focus = controller->inputFocusRequest();
    panels.previewPanel->resignKey();
    EXPECT_FALSE(preview.isShown());
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller->inputFocusRequest() == focus + 1; }));
    EXPECT_EQ(panels.previewPanel->orderOutCount, 2);
}

TEST_F(OverlayFacesAndPreviewTest, ClosingThePreviewOfAHiddenOverlayOrdersNothingFront)
{
    controller->parts().mediaPreview.setShownItemID(QStringLiteral("M"));
    controller->parts().mediaPreview.close(true);
    EXPECT_FALSE(controller->parts().mediaPreview.shownItemID()) << "no panel yet: only the id is forgotten";
    EXPECT_EQ(panels.previewPanelsMade, 0);

    ASSERT_TRUE(open(editor, editor));
    controller->parts().mediaPreview.present(controller->parts().mediaPreview.makePanelIfNeeded(), mainScreen());
    controller->hideOverlay();
    const int fronts = panel().orderFrontCount;
    controller->parts().mediaPreview.close(true);
    settle();
    EXPECT_EQ(panel().orderFrontCount, fronts);
    EXPECT_FALSE(panel().isShown());
}

TEST_F(OverlayFacesAndPreviewTest, WithoutACardPanelThePreviewGoesBesideWhereTheCardWouldStand)
{
    // A 4000 x 3000 image on the main screen, the card (never built) at the bottom-right corner.
    EXPECT_EQ(controller->parts().mediaPreview.frame(QSize(760, 645), mainScreen()), QRect(218, 235, 760, 645));
}
