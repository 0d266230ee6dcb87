// The card's lists on their own, over a store in a temporary folder: the quick card's height is
// counted from the same rows each tab shows.

#include "overlay/card/CardErrorLine.h"
#include "overlay/card/CardLists.h"
#include "overlay/card/CardSelection.h"
#include "overlay/card/CardWindow.h"
#include "store/AttachmentRepository.h"
#include "store/NoteRepository.h"
#include "support/FakePanelSurface.h"
#include "support/FakePointerAndScreens.h"
#include "support/TemporaryStore.h"

#include <gtest/gtest.h>

using namespace tallowmark;

TEST(CardListsTest, EachTabIsCountedAsItIsShownAtMostTwenty)
{
    TemporaryStore store;
    const QString contextId = store.makeContext(QStringLiteral("app:com.example.editor")).id;
    for (int note = 0; note < 25; ++note)
        store.notes->createNote(contextId, QStringLiteral("note %1").arg(note), NoteType::note);
    for (int task = 0; task < 3; ++task)
        store.notes->createNote(contextId, QStringLiteral("task %1").arg(task), NoteType::task);

    FakePanelFactory panels;
    FakePointerAndScreens screens;
    CardErrorLine errorLine;
    CardSelection selection;
    CardWindow window(panels, screens, {}, [] { return CardWindow::QuickCardContent{}; });
    CardLists lists(*store.notes, *store.attachments, errorLine, selection, window);
    lists.reload(contextId, false);
    ASSERT_FALSE(errorLine.listsUnreadable());

    const struct {
        QuickCardTab tab;
        qsizetype rows;
    } cases[] = {{QuickCardTab::notes, 20}, {QuickCardTab::tasks, 3}, {QuickCardTab::links, 0}, {QuickCardTab::media, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.tab));
        EXPECT_EQ(std::ssize(lists.quickCardRows(c.tab)), c.rows);
        EXPECT_EQ(lists.quickCardRowCount(c.tab), c.rows);
    }
}
