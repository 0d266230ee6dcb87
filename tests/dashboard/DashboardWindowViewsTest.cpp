#include "DashboardWindowWorld.h"
#include "dashboard/DashboardContentScaffold.h"
#include "dashboard/DashboardDataLoader.h"
#include "dashboard/DashboardEmptyStateView.h"
#include "dashboard/DashboardItemPageView.h"
#include "dashboard/DashboardRootView.h"
#include "dashboard/DashboardSearchView.h"
#include "dashboard/DashboardWindow.h"
#include "store/RowId.h"
#include "views/ConfirmationSheet.h"

#include <QAbstractButton>
#include <QCoreApplication>

#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

// The whole dashboard window over a real store, shown offscreen.
class DashboardWindowViewsTest : public testing::Test {
protected:
    DashboardWindowViewsTest() { m_context = m_store.makeContext(QStringLiteral("app:editor")); }

    DashboardWindowController &open()
    {
        m_dashboard = m_world.makeController();
        m_dashboard->show(std::nullopt, QStringLiteral("menuBar"));
        return *m_dashboard;
    }

    NoteRecord add(const char *content, NoteType type = NoteType::note)
    {
        m_store.clock.advance(1000);
        return m_store.notes->createNote(m_context.id, QString::fromUtf8(content), type);
    }

    DashboardItemListView &list() { return m_dashboard->rootView().itemPage().list(); }

    QStringList rows() { 
        QStringList texts;
        const DashboardItemListModel &model = list().listModel();
        for (int i = 0; i < model.rowCount(); ++i)
            texts.append(model.data(model.index(i), Qt::DisplayRole).toString());
        return texts;
    }

    void clickCard(int row, DashboardCardHit hit)
    {
        const DashboardItemListModel::Row *found = list().listModel().row(row);
        ASSERT_TRUE(found);
        const DashboardCardGeometry parts = DashboardItemCardPainter::geometry(found->card, list().cardBody(row));
        QRectF target = parts.text;
        if (hit.part == DashboardCardHit::Part::leading)
            target = parts.leading;
        if (hit.part == DashboardCardHit::Part::pill)
            target = parts.pills[std::size_t(hit.pillIndex)];
        QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, target.center().toPoint());
    }

    DashboardWindowWorld m_world;
    TemporaryStore &m_store = m_world.store;
    FakePasteboard &m_pasteboard = m_world.pasteboard;
    FakeWorkspace &m_workspace = m_world.workspace;
    ContextRecord m_context;
    std::unique_ptr<DashboardWindowController> m_dashboard;
};

} // namespace

TEST_F(DashboardWindowViewsTest, AnEmptyStoreShowsTheEmptyStateUnderTheCountLine)
{
    open();
    DashboardItemPageView &page = m_dashboard->rootView().itemPage();
    EXPECT_EQ(page.scaffold().props().title, QStringLiteral("All Memory"));
    EXPECT_EQ(page.scaffold().props().subtitle, QStringLiteral("0 memories across your workspace"));
    EXPECT_TRUE(page.showsEmptyState());
    EXPECT_EQ(page.emptyState().props().title, QStringLiteral("No memory here yet."));
    EXPECT_FALSE(page.scaffold().showsErrorBand());
}

TEST_F(DashboardWindowViewsTest, TypingInTheSearchFieldNarrowsTheListAsTyped)
{
    add("Buy oat milk");
    add("Call the bank");
    open();
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("Latest"), QStringLiteral("Call the bank"), QStringLiteral("Buy oat milk")}));

    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dashboard->window()));
    QTest::keyClick(&m_dashboard->window(), Qt::Key_F, Qt::ControlModifier);
    QLineEdit &field = m_dashboard->rootView().searchField().field();
    EXPECT_TRUE(field.hasFocus());
    QTest::keyClicks(&field, QStringLiteral(" MILK "));
    EXPECT_EQ(m_dashboard->controller().globalSearchQuery(), QStringLiteral(" MILK ")) << "kept as typed";
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("Latest"), QStringLiteral("Buy oat milk")}));

    QTest::keyClicks(&field, QStringLiteral("shake"));
    EXPECT_TRUE(m_dashboard->rootView().itemPage().showsEmptyState());
    // Until the store has been searched, no row is said to be missing.
    EXPECT_EQ(m_dashboard->rootView().itemPage().emptyState().props().title, QStringLiteral("Searching…"));
    m_dashboard->controller().waitForBackgroundLoad();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_dashboard->rootView().itemPage().emptyState().props().title, QStringLiteral("No matching memory."));
}

TEST_F(DashboardWindowViewsTest, PinningFromTheMenuStoresItSelectsItAndShowsItFirst)
{
    const NoteRecord older = add("older");
    add("newer");
    open();
    const int row = list().listModel().rowOfItem(older.id);
    std::unique_ptr<QMenu> menu = list().makeMenu(row);
    ASSERT_TRUE(menu);
    QStringList titles;
    QAction *pin = nullptr;
    for (QAction *action : menu->actions()) {
        titles.append(action->isSeparator() ? QStringLiteral("---") : action->text());
        if (action->text() == QStringLiteral("Pin"))
            pin = action;
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Edit"), QStringLiteral("Copy Note"), QStringLiteral("Pin"),
                                   QStringLiteral("---"), QStringLiteral("Archive")}));
    ASSERT_TRUE(pin);
    pin->trigger();

    EXPECT_TRUE(m_store.notes->getAllItems(10).front().pinned);
    EXPECT_EQ(list().listModel().rowOfItem(older.id), 1) << "pinned first";
    EXPECT_TRUE(list().listModel().row(1)->card.isSelected);
    EXPECT_TRUE(list().listModel().row(1)->card.pinned);
}

// Archive from the card's menu asks what the Delete key asks, and only yes archives.
TEST_F(DashboardWindowViewsTest, ArchiveFromTheMenuAsksAsTheKeyDoes)
{
    const NoteRecord note = add("Draft the letter");
    open();
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        std::unique_ptr<QMenu> menu = list().makeMenu(list().listModel().rowOfItem(note.id));
        ASSERT_TRUE(menu);
        for (QAction *action : menu->actions()) {
            if (action->text() == QStringLiteral("Archive"))
                action->trigger();
        }
        ConfirmationSheet *sheet = ConfirmationSheet::openOn(list().window());
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->props().question, QStringLiteral("Archive this note?"));
        EXPECT_EQ(sheet->props().explanation, QStringLiteral("Draft the letter"));
        EXPECT_FALSE(m_store.notes->getAllItems(10).empty()) << "nothing archived before the answer";
        (yes ? sheet->acceptButton() : sheet->cancelButton()).click();
        EXPECT_EQ(m_store.notes->getAllItems(10).empty(), yes);
    }
}

TEST_F(DashboardWindowViewsTest, CardControlsCallTheirActions)
{
    const NoteRecord task = add("a task", NoteType::task);
    const NoteRecord link = m_store.notes->createLink(m_context.id, QStringLiteral("x"),
                                                      QStringLiteral("https://example.com/a"),
                                                      QStringLiteral("example.com"), QStringLiteral("Example"),
                                                      std::nullopt);
    open();

    clickCard(list().listModel().rowOfItem(link.id), {DashboardCardHit::Part::pill, 0});
    EXPECT_EQ(m_workspace.openedURLs, QList<QUrl>{QUrl(QStringLiteral("https://example.com/a"))});
    clickCard(list().listModel().rowOfItem(link.id), {DashboardCardHit::Part::pill, 1});
    EXPECT_EQ(m_pasteboard.text, QStringLiteral("https://example.com/a"));

    clickCard(list().listModel().rowOfItem(task.id), {DashboardCardHit::Part::leading});
    EXPECT_TRUE(m_store.notes->getOpenTasks(m_context.id).empty()) << "the task's circle completes it";

    clickCard(list().listModel().rowOfItem(link.id), {DashboardCardHit::Part::text});
    EXPECT_EQ(m_dashboard->controller().selectedItemId(), link.id);
}

TEST_F(DashboardWindowViewsTest, TheErrorSentenceShowsOnAllMemoryOnly)
{
    add("item");
    open();
    m_store.manager->queue()->write([](DatabaseConnection &db) {
        db.execute("CREATE TRIGGER refuse BEFORE UPDATE ON notes BEGIN SELECT RAISE(ABORT, 'no'); END");
    });
    const int row = list().listModel().rowOfItem(m_store.notes->getAllItems(1).front().id);
    std::unique_ptr<QMenu> menu = list().makeMenu(row);
    for (QAction *action : menu->actions()) {
        if (action->text() == QStringLiteral("Archive"))
            action->trigger();
    }
    ConfirmationSheet *sheet = ConfirmationSheet::openOn(list().window());
    ASSERT_TRUE(sheet);
    sheet->acceptButton().click();
    DashboardContentScaffold &scaffold = m_dashboard->rootView().itemPage().scaffold();
    EXPECT_TRUE(scaffold.showsErrorBand());
    EXPECT_EQ(scaffold.props().errorMessage, QStringLiteral("Couldn’t archive this item. Try again."));

    m_dashboard->controller().setSelection(DashboardSidebarSelection::tasks());
    EXPECT_FALSE(scaffold.showsErrorBand());
}

// All Memory's list scrolled to its end reads its next page of rows, shown below the first.
TEST_F(DashboardWindowViewsTest, AListScrolledToItsEndShowsItsNextRows)
{
    const qint64 stored = DashboardDataLoader::itemLimit + 50;
    m_store.manager->requireQueue()->write([&](DatabaseConnection &db) {
        const QDateTime base = QDateTime::fromString(QStringLiteral("2025-01-01T00:00:00Z"), Qt::ISODate);
        for (qint64 i = 0; i < stored; ++i)
            db.execute("INSERT INTO notes (id, context_id, type, content, format, pinned, completed, created_at, "
                       "updated_at) VALUES (?, ?, 'note', ?, 'plain', 0, 0, ?, ?)",
                       {newRowId(), m_context.id, QStringLiteral("row %1").arg(i), base.addSecs(i), base.addSecs(i)});
    });
    open();
    DashboardController &controller = m_dashboard->controller();
    controller.waitForBackgroundLoad();
    QCoreApplication::processEvents();
    ASSERT_GT(list().verticalScrollBar()->maximum(), 0);
    const int before = int(controller.dashboardItems().size());
    ASSERT_EQ(before, int(DashboardDataLoader::itemLimit));

    list().verticalScrollBar()->setValue(list().verticalScrollBar()->maximum());
    controller.waitForBackgroundLoad();
    QCoreApplication::processEvents();
    EXPECT_EQ(int(controller.dashboardItems().size()), int(stored));
    EXPECT_FALSE(controller.data().moreRows);
}
