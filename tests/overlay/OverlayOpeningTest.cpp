#include "OverlayControllerFixture.h"

#include <QSignalSpy>

using namespace tallowmark;

namespace {

class OverlayOpeningTest : public OverlayControllerFixture {};

} // namespace

TEST_F(OverlayOpeningTest, OpeningLocksStoresPlacesAndFocusesTheCard)
{
    const ResolvedContext editor = app(QStringLiteral("com.example.editor"), QStringLiteral("Editor"));
    QSignalSpy states(controller.get(), &OverlayWindowController::presentationStateChanged);

    ASSERT_TRUE(open(editor, editor));

    EXPECT_EQ(controller->presentationState(), OverlayPresentationState::openQuickCard);
    EXPECT_EQ(states.count(), 2) << "opening, then openQuickCard";
    EXPECT_EQ(controller->mode(), OverlayMode::quickCard);
    EXPECT_EQ(controller->quickCardTab(), QuickCardTab::notes);
    EXPECT_EQ(controller->lockedOverlayContext(), editor);
    ASSERT_TRUE(controller->databaseContext());
    EXPECT_EQ(controller->databaseContext()->key, editor.contextKey);
    EXPECT_FALSE(controller->storageErrorMessage());

    // Bottom right of the available area, 28 inside, for a card without rows.
    EXPECT_EQ(panel().frame(), QRect(996, 580, 416, 292));
    EXPECT_TRUE(panel().isShown());
    EXPECT_TRUE(panel().isKey());
    EXPECT_EQ(panel().orderFrontCount, 1) << "ordered front once, by the keyboard request";
    EXPECT_EQ(panel().level(), PanelLevel::floating);
    EXPECT_GE(panel().layoutCount, 1);

    EXPECT_EQ(controller->inputFocusRequest(), 2) << "asked while opening, and again once the panel holds the keyboard";
    EXPECT_EQ(linesContaining(QStringLiteral("opened mode=quickCard trigger=globalShortcut "
                                             "lockedContext=app:com.example.editor liveContext=app:com.example.editor")),
              1);
    EXPECT_EQ(linesContaining(QStringLiteral("locked context on open; lockedContext=app:com.example.editor title=Editor")),
              1);
    EXPECT_TRUE(controller->isShowingOrPresenting());
}

TEST_F(OverlayOpeningTest, TheHotCornerPlacesTheCardAtItsCornerOfItsScreen)
{
    const ResolvedContext editor = app(QStringLiteral("com.example.editor"), QStringLiteral("Editor"));
    ASSERT_TRUE(open(editor, editor, OverlayTriggerSource::hotCorner, HotCorner::topLeft, sideScreen()));
    EXPECT_EQ(panel().frame(), QRect(1468, 28, 416, 292));
    controller->hideOverlay();

    // Any other trigger: the configured corner of the screen under the pointer.
    screens.pointer = QPointF(2000, 500);
    ASSERT_TRUE(open(editor, editor, OverlayTriggerSource::menuBar));
    EXPECT_EQ(panel().frame(), QRect(2276, 704, 416, 292));
    EXPECT_EQ(panels.overlayPanelsMade, 1) << "the panel is built once";
}

TEST_F(OverlayOpeningTest, ContextsOfThisProgramAndThePlaceholderAreNeverLocked)
{
    const ResolvedContext lastReal = app(QStringLiteral("org.example.mail"), QStringLiteral("Mail"));
    source.lastReal = lastReal;
    ASSERT_TRUE(open(own(), own()));
    EXPECT_EQ(controller->lockedOverlayContext(), lastReal);
    EXPECT_EQ(controller->currentLiveContext(), lastReal);
    EXPECT_EQ(linesContaining(QStringLiteral("warning: attempted to use ignored context=app:com.tallowmark.app; "
                                             "falling back to last real context")),
              1);
    controller->hideOverlay();

    // Without any fallback the live context is locked.
    source.lastReal.reset();
    const ResolvedContext live = app(QStringLiteral("org.example.notes"), QStringLiteral("Notes"));
    ASSERT_TRUE(open(ResolvedContext::placeholder(), live));
    EXPECT_EQ(controller->lockedOverlayContext(), live);
}

TEST_F(OverlayOpeningTest, AnOpeningWithoutAnyUsableContextIsRefused)
{
    EXPECT_FALSE(open(std::nullopt, std::nullopt, OverlayTriggerSource::hotCorner));
    EXPECT_FALSE(open(own(), ResolvedContext::placeholder()));
    EXPECT_EQ(controller->presentationState(), OverlayPresentationState::closed);
    EXPECT_EQ(panels.overlayPanelsMade, 0);
    EXPECT_EQ(linesContaining(QStringLiteral("overlay open aborted; no valid target context source=hotCorner")), 1);

    screens.attached.clear();
    screens.main.reset();
    EXPECT_FALSE(open(app(QStringLiteral("a.b"), QStringLiteral("B"))));
    EXPECT_EQ(linesContaining(QStringLiteral("overlay open aborted; no screen attached")), 1);
    EXPECT_EQ(panels.overlayPanelsMade, 0);
}

TEST_F(OverlayOpeningTest, AnOpenOverlayIgnoresFurtherOpenings)
{
    const ResolvedContext editor = app(QStringLiteral("com.example.editor"), QStringLiteral("Editor"));
    ASSERT_TRUE(open(editor));
    controller->toggleExpandedMode();
    ASSERT_EQ(controller->presentationState(), OverlayPresentationState::openExpanded);

    EXPECT_FALSE(open(app(QStringLiteral("x.y"), QStringLiteral("Y"))));
    EXPECT_EQ(controller->lockedOverlayContext(), editor);
    EXPECT_EQ(controller->mode(), OverlayMode::expandedContext);
    EXPECT_EQ(linesContaining(QStringLiteral("overlay open ignored; already openExpanded")), 1);

    // After a close from the expanded view the next opening shows the quick card.
    controller->hideOverlay();
    ASSERT_TRUE(open(editor));
    EXPECT_EQ(controller->mode(), OverlayMode::quickCard);
}

TEST_F(OverlayOpeningTest, APanelRefusedTheKeyboardIsRaisedAndAskedOnce)
{
    panels.overlayKeyAnswer = FakePanelSurface::KeyAnswer::later;
    ASSERT_TRUE(open(app(QStringLiteral("com.example.editor"), QStringLiteral("Editor"))));
    EXPECT_EQ(controller->presentationState(), OverlayPresentationState::openQuickCard);
    EXPECT_EQ(panel().level(), PanelLevel::floating);

    panel().keyAnswer = FakePanelSurface::KeyAnswer::refuse;
    panel().answerKeyRequest(false);
    EXPECT_EQ(panel().level(), PanelLevel::status);
    EXPECT_EQ(panel().keyRequestTimes.size(), 2u) << "asked once more, no further retry";
    EXPECT_EQ(linesContaining(QStringLiteral("panelLevel=25")), 2) << "the raise and the presentation line";
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller->inputFocusRequest() == 2; }));
}

TEST_F(OverlayOpeningTest, HidingClearsEverythingOfTheLockAndCoolsTheCornerOnce)
{
    const ResolvedContext fallback = app(QStringLiteral("org.example.mail"), QStringLiteral("Mail"));
    const ResolvedContext editor = app(QStringLiteral("com.example.editor"), QStringLiteral("Editor"));
    store.notes->createNote(store.makeContext(editor.contextKey).id, QStringLiteral("first"), NoteType::note);
    ASSERT_TRUE(open(editor, editor));
    ASSERT_EQ(controller->recentItems().size(), 1u);
    controller->setDraftNote(QStringLiteral("draft"));
    controller->parts().draft.setPendingMedia(ClipboardImagePayload{});
    controller->parts().statusLine.show(QStringLiteral("Note saved"), CardStatusLine::successColor());
    source.lastReal = fallback;

    controller->hideOverlay();

    EXPECT_EQ(controller->presentationState(), OverlayPresentationState::closed);
    EXPECT_FALSE(panel().isShown());
    EXPECT_FALSE(controller->lockedOverlayContext());
    EXPECT_EQ(controller->currentLiveContext(), fallback);
    EXPECT_FALSE(controller->databaseContext());
    EXPECT_TRUE(controller->recentItems().empty());
    EXPECT_TRUE(controller->draftNote().isEmpty());
    EXPECT_FALSE(controller->pendingMedia());
    EXPECT_FALSE(controller->saveStatusMessage());
    EXPECT_TRUE(controller->availableContextLayers().isEmpty());
    EXPECT_FALSE(controller->isShowingOrPresenting());
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(linesContaining(QStringLiteral("locked context cleared on close; lockedContext=app:com.example.editor")), 1);

    controller->hideOverlay();
    EXPECT_EQ(hides, 1) << "a second hide does nothing";

    source.lastReal.reset();
    ASSERT_TRUE(open(editor, editor));
    controller->hideOverlay();
    EXPECT_EQ(controller->currentLiveContext(), ResolvedContext::placeholder()) << "no fallback: the placeholder";
}

TEST_F(OverlayOpeningTest, EscapeUndoesOneThingAtATime)
{
    ASSERT_TRUE(open(app(QStringLiteral("com.example.editor"), QStringLiteral("Editor"))));
    controller->setPreviewedMediaNoteID(QStringLiteral("M"));
    controller->parts().draft.setPendingMedia(ClipboardImagePayload{});
    controller->setActiveInlineEditingItemID(QStringLiteral("E"));
    controller->setSearchQuery(QStringLiteral("kept"));

    panels.overlayCallbacks.onEscapePressed();
    EXPECT_FALSE(controller->previewedMediaNoteID());
    EXPECT_TRUE(controller->pendingMedia());

    panels.overlayCallbacks.onEscapePressed();
    EXPECT_FALSE(controller->pendingMedia());
    EXPECT_TRUE(controller->activeInlineEditingItemID());

    controller->handleEscapeFromView();
    EXPECT_FALSE(controller->activeInlineEditingItemID());
    EXPECT_TRUE(panel().isShown());

    controller->handleEscapeFromView();
    EXPECT_EQ(controller->presentationState(), OverlayPresentationState::closed);
    EXPECT_EQ(controller->searchQuery(), QStringLiteral("kept")) << "Escape never clears the search text";
}

TEST_F(OverlayOpeningTest, PanelShortcutsReachTheController)
{
    ASSERT_TRUE(open(app(QStringLiteral("com.example.editor"), QStringLiteral("Editor"))));
    const int focus = controller->inputFocusRequest();
    panels.overlayCallbacks.onFocusInputPressed();
    EXPECT_EQ(controller->inputFocusRequest(), focus + 1);
    panels.overlayCallbacks.onOpenDashboardPressed();
    EXPECT_EQ(dashboardRequests, 1);
    panels.overlayCallbacks.onToggleExpansionPressed();
    EXPECT_EQ(controller->mode(), OverlayMode::expandedContext);
    panels.overlayCallbacks.onToggleExpansionPressed();
    EXPECT_EQ(controller->mode(), OverlayMode::quickCard);
    panels.overlayCallbacks.onFocusSearchPressed();
    EXPECT_EQ(controller->mode(), OverlayMode::expandedContext);
    EXPECT_EQ(controller->searchFocusRequest(), 1);
}

TEST_F(OverlayOpeningTest, OwnedWindowsAreKnownWhileShown)
{
    ASSERT_TRUE(open(app(QStringLiteral("com.example.editor"), QStringLiteral("Editor"))));
    EXPECT_TRUE(controller->containsTallowMarkOwnedWindow(QPointF(996, 580)));
    EXPECT_FALSE(controller->containsTallowMarkOwnedWindow(QPointF(1412, 580))) << "the far edge is outside";
    EXPECT_FALSE(controller->containsTallowMarkOwnedWindow(QPointF(10, 10)));
    controller->hideOverlay();
    EXPECT_FALSE(controller->containsTallowMarkOwnedWindow(QPointF(1000, 600)));
}
