#include "OverlayControllerFixture.h"

using namespace tallowmark;

namespace {

class OverlayLiveContextTest : public OverlayControllerFixture {
protected:
    void publish(const ResolvedContext &context)
    {
        source.publish(context);
        settle();
    }

    const ResolvedContext editor = app(QStringLiteral("com.example.editor"), QStringLiteral("Editor"));
    const ResolvedContext mail = app(QStringLiteral("org.example.mail"), QStringLiteral("Mail"));
};

} // namespace

TEST_F(OverlayLiveContextTest, TheCardOffersASwitchWhileTheUserIsElsewhereAndLogsEachChangeOnce)
{
    ASSERT_TRUE(open(editor, editor));

    publish(mail);
    publish(mail);
    EXPECT_EQ(controller->currentLiveContext(), mail);
    EXPECT_TRUE(controller->currentContextDiffersFromLock());
    EXPECT_EQ(controller->lockedOverlayContext(), editor) << "the lock never moves by itself";
    EXPECT_EQ(linesContaining(QStringLiteral("currentLiveContext updated key=org.example.mail")), 0);
    EXPECT_EQ(linesContaining(QStringLiteral("currentLiveContext updated key=app:org.example.mail type=app title=Mail")),
              1);
    EXPECT_EQ(linesContaining(QStringLiteral("footer switch button shown; lockedContext=app:com.example.editor "
                                             "currentLiveContext=app:org.example.mail")),
              1);
    EXPECT_EQ(linesContaining(QStringLiteral("active app changed while overlay visible; lockedContext=app:com.example.editor "
                                             "currentContext=app:org.example.mail currentTitle=Mail")),
              1);

    publish(editor);
    EXPECT_FALSE(controller->currentContextDiffersFromLock());
    EXPECT_EQ(linesContaining(QStringLiteral("footer switch button hidden")), 1);
}

TEST_F(OverlayLiveContextTest, OnlyKeyTitleAndTypeCountAsAChange)
{
    ResolvedContext withIcon = controller->currentLiveContext();
    QImage icon(4, 4, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    withIcon.displayIcon = icon;
    publish(withIcon);
    EXPECT_FALSE(controller->currentLiveContext().displayIcon);

    ResolvedContext renamed = withIcon;
    renamed.displayTitle = QStringLiteral("Editor - file.txt");
    publish(renamed);
    EXPECT_EQ(controller->currentLiveContext().displayTitle, QStringLiteral("Editor - file.txt"));
}

TEST_F(OverlayLiveContextTest, WhileClosedTheLiveContextFollowsButNoSwitchIsOffered)
{
    publish(mail);
    EXPECT_EQ(controller->currentLiveContext(), mail);
    EXPECT_FALSE(controller->currentContextDiffersFromLock());
    EXPECT_EQ(linesContaining(QStringLiteral("footer switch button")), 0);

    // This program's own window in front: the last real context stands in; with none, nothing changes.
    source.lastReal = editor;
    publish(own());
    EXPECT_EQ(controller->currentLiveContext(), editor);
    source.lastReal.reset();
    publish(ResolvedContext::placeholder());
    EXPECT_EQ(controller->currentLiveContext(), editor);
}

TEST_F(OverlayLiveContextTest, SwitchingToTheLiveContextMovesTheLockAndReloads)
{
    store.notes->createNote(store.makeContext(mail.contextKey).id, QStringLiteral("mail note"), NoteType::note);
    ASSERT_TRUE(open(editor, editor));
    publish(mail);
    controller->setSelectedItemID(QStringLiteral("S"));
    controller->setActiveInlineEditingItemID(QStringLiteral("S"));
    controller->parts().mediaPreview.makePanelIfNeeded().orderFrontRegardless();

    controller->switchToCurrentContext();

    EXPECT_EQ(controller->lockedOverlayContext(), mail);
    EXPECT_FALSE(controller->currentContextDiffersFromLock());
    EXPECT_FALSE(controller->selectedItemID());
    EXPECT_FALSE(controller->activeInlineEditingItemID());
    EXPECT_FALSE(panels.previewPanel->isShown());
    ASSERT_EQ(controller->recentItems().size(), 1u);
    EXPECT_EQ(controller->recentItems()[0].content, QStringLiteral("mail note"));
    EXPECT_EQ(controller->saveStatusMessage(), QStringLiteral("Switched to Mail"));
    EXPECT_EQ(linesContaining(QStringLiteral("user switched from locked context=app:com.example.editor to current "
                                             "context=app:org.example.mail title=Mail")),
              1);
}

TEST_F(OverlayLiveContextTest, SwitchingToALayerLocksItAndShowsItsPolishedTitle)
{
    ResolvedContext repo = project(QStringLiteral("my-app"));
    ASSERT_TRUE(open(repo, repo));
    const ContextLayerList layers = controller->availableContextLayers();
    ASSERT_EQ(layers.size(), 2);
    EXPECT_EQ(layers[0].contextKey, QStringLiteral("project:my-app"));
    EXPECT_TRUE(layers[0].isSelected);
    EXPECT_FALSE(layers[1].isSelected);

    controller->switchToContextLayer(layers[1]);

    ASSERT_TRUE(controller->lockedOverlayContext());
    EXPECT_EQ(controller->lockedOverlayContext()->contextKey, layers[1].contextKey);
    EXPECT_EQ(controller->lockedOverlayContext()->displaySubtitle, QStringLiteral("App"));
    EXPECT_TRUE(controller->currentContextDiffersFromLock());
    EXPECT_EQ(controller->saveStatusMessage(), QStringLiteral("Switched to Visual Studio Code"));
    ASSERT_TRUE(controller->databaseContext());
    EXPECT_EQ(controller->databaseContext()->key, layers[1].contextKey);
    EXPECT_EQ(linesContaining(QStringLiteral("[LayerSwitcher] layer switch complete; newLockedContext=")
                              + layers[1].contextKey + QStringLiteral(" databaseContextId=")
                              + controller->databaseContext()->id),
              1);
    const ContextLayerList after = controller->availableContextLayers();
    ASSERT_FALSE(after.isEmpty());
    EXPECT_TRUE(after[0].isSelected);
}

TEST_F(OverlayLiveContextTest, LayersOfThisProgramAreRefusedAndUnchangedLayersAreNotRelogged)
{
    ResolvedContext repo = project(QStringLiteral("my-app"));
    ASSERT_TRUE(open(repo, repo));
    ContextLayerOption ownLayer = controller->availableContextLayers()[1];
    ownLayer.sourceApp = own().activeApp;
    controller->switchToContextLayer(ownLayer);
    EXPECT_EQ(controller->lockedOverlayContext(), repo);
    EXPECT_EQ(linesContaining(QStringLiteral("warning: ignored context layer rejected key=")), 1);

    // Switching to the selected layer reloads the same context: the same layers, no new line.
    const int recomputed = linesContaining(QStringLiteral("[LayerSwitcher] recomputed layers="));
    controller->switchToContextLayer(controller->availableContextLayers()[0]);
    EXPECT_EQ(controller->lockedOverlayContext()->contextKey, repo.contextKey);
    EXPECT_EQ(linesContaining(QStringLiteral("[LayerSwitcher] recomputed layers=")), recomputed);
    EXPECT_EQ(controller->saveStatusMessage(), QStringLiteral("Switched to My App"));
}
