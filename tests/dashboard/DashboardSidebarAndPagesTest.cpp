#include "DashboardWindowWorld.h"
#include "dashboard/DashboardContentScaffold.h"
#include "dashboard/DashboardContextHeader.h"
#include "dashboard/DashboardContextPageView.h"
#include "dashboard/DashboardEmptyStateView.h"
#include "dashboard/DashboardItemListView.h"
#include "dashboard/DashboardItemContentView.h"
#include "dashboard/DashboardItemPageView.h"
#include "dashboard/DashboardMediaDetailPane.h"
#include "dashboard/DashboardMediaGridView.h"
#include "dashboard/DashboardMediaPageView.h"
#include "dashboard/DashboardRootView.h"
#include "dashboard/DashboardSearchView.h"
#include "dashboard/DashboardSidebarView.h"
#include "dashboard/DashboardWindow.h"
#include "views/CapsuleButton.h"
#include "views/ConfirmationSheet.h"
#include "views/InlineEditField.h"
#include "views/KeyboardNavigation.h"
#include "views/PlainTextEditor.h"
#include "views/TextLabel.h"
#include "views/UiWords.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAccessible>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

// The dashboard window over a real store: the sidebar, the context page and the Media page as a
// user drives them.
class DashboardSidebarAndPagesTest : public testing::Test {
protected:
    DashboardSidebarAndPagesTest()
    {
        m_project = m_store.contexts->getOrCreateContext(TemporaryStore::resolved(
            QStringLiteral("project:weekly-sync"), QStringLiteral("weekly-sync"), AppContextType::project));
        m_website = m_store.contexts->getOrCreateContext(TemporaryStore::resolved(
            QStringLiteral("domain:example.com"), QStringLiteral("example.com"), AppContextType::browserDomain));
    }

    DashboardWindowController &open()
    {
        m_dashboard = m_world.makeController();
        m_dashboard->show(std::nullopt, QStringLiteral("menuBar"));
        return *m_dashboard;
    }

    NoteRecord add(const ContextRecord &context, const char *content, NoteType type = NoteType::note)
    {
        m_store.clock.advance(1000);
        return m_store.notes->createNote(context.id, QString::fromUtf8(content), type);
    }

    NoteRecord addImage(const ContextRecord &context, const char *caption)
    {
        m_store.clock.advance(1000);
        const NoteRecord record = m_store.notes->createMedia(context.id, QString::fromUtf8(caption));
        m_store.attachments->createAttachment(record.id, context.id, QStringLiteral("/nowhere/%1.png").arg(record.id),
                                              std::nullopt, QStringLiteral("image/png"), 10, 10, 100);
        return record;
    }

    DashboardRootView &root() { return m_dashboard->rootView(); }
    DashboardSidebarListView &sidebar() { return root().sidebar().list(); }

    void clickSidebarRow(const DashboardSidebarSelection &target)
    {
        const int row = sidebar().listModel().rowOf(target);
        ASSERT_GE(row, 0);
        QTest::mouseClick(sidebar().viewport(), Qt::LeftButton, {}, sidebar().rowBody(row).center().toPoint());
    }

    static QStringList listRows(DashboardItemListView &list)
    {
        QStringList texts;
        const DashboardItemListModel &model = list.listModel();
        for (int i = 0; i < model.rowCount(); ++i)
            texts.append(model.data(model.index(i), Qt::DisplayRole).toString());
        return texts;
    }

    DashboardWindowWorld m_world;
    TemporaryStore &m_store = m_world.store;
    ContextRecord m_project;
    ContextRecord m_website;
    std::unique_ptr<DashboardWindowController> m_dashboard;
};

} // namespace

TEST_F(DashboardSidebarAndPagesTest, PickingAContextInTheSidebarShowsItsPageAndItsItems)
{
    add(m_project, "Agenda for Monday");
    add(m_project, "Send the notes", NoteType::task);
    add(m_website, "Read the pricing page");
    open();

    QStringList titles;
    for (int i = 0; i < sidebar().listModel().rowCount(); ++i)
        titles.append(sidebar().listModel().data(sidebar().listModel().index(i), Qt::DisplayRole).toString());
    EXPECT_EQ(titles, (QStringList{QStringLiteral("All Memory"), QStringLiteral("Tasks"), QStringLiteral("Links"),
                                   QStringLiteral("Media"), QStringLiteral("Projects"), QStringLiteral("Weekly Sync"),
                                   QStringLiteral("Websites"), QStringLiteral("Example.com")}));

    clickSidebarRow(DashboardSidebarSelection::context(m_project.id));

    EXPECT_EQ(m_dashboard->controller().selection(), DashboardSidebarSelection::context(m_project.id));
    EXPECT_EQ(root().currentPageWidget(), &root().contextPage());
    DashboardContextHeader &header = root().contextPage().header();
    EXPECT_EQ(header.titleLabel().props().text, QStringLiteral("Weekly Sync"));
    EXPECT_EQ(header.subtitleLabel().props().text.section(QStringLiteral(" \u00B7 "), 0, 0), QStringLiteral("2 memories"));
    EXPECT_EQ(listRows(root().contextPage().content().list()),
              (QStringList{QStringLiteral("Open Tasks"), QStringLiteral("Send the notes"), QStringLiteral("Recent Notes"),
                           QStringLiteral("Agenda for Monday")}));
    const int row = sidebar().listModel().rowOf(DashboardSidebarSelection::context(m_project.id));
    EXPECT_TRUE(sidebar().listModel().row(row)->isSelected);

    clickSidebarRow(DashboardSidebarSelection::tasks());
    EXPECT_EQ(root().currentPageWidget(), &root().itemPage());
    EXPECT_EQ(listRows(root().itemPage().list()),
              (QStringList{QStringLiteral("Open Tasks"), QStringLiteral("Send the notes")}));
}

TEST_F(DashboardSidebarAndPagesTest, TheChipsAndTheSearchNarrowOnlyThisContext)
{
    add(m_project, "Agenda for Monday");
    add(m_project, "Send the agenda", NoteType::task);
    open();
    m_dashboard->controller().setSelection(DashboardSidebarSelection::context(m_project.id));
    DashboardContextPageView &page = root().contextPage();

    page.chip(DashboardItemFilter::tasks).click();
    EXPECT_EQ(m_dashboard->controller().contextFilter(), DashboardItemFilter::tasks);
    EXPECT_EQ(listRows(page.content().list()), (QStringList{QStringLiteral("Open Tasks"), QStringLiteral("Send the agenda")}));

    page.chip(DashboardItemFilter::media).click();
    ASSERT_TRUE(page.content().showsEmptyState());
    // The context holds memories: none of them matches, which is not "nothing here yet".
    EXPECT_EQ(page.content().emptyState().props().title, QStringLiteral("No matching memory."));
    EXPECT_EQ(page.content().emptyState().props().message, QStringLiteral("Try a different search or filter."));

    page.chip(DashboardItemFilter::all).click();
    QTest::keyClicks(&page.searchField().field(), QStringLiteral("MONDAY"));
    EXPECT_EQ(listRows(page.content().list()),
              (QStringList{QStringLiteral("Recent Notes"), QStringLiteral("Agenda for Monday")}));
    EXPECT_TRUE(m_dashboard->controller().globalSearchQuery().isEmpty()) << "the global search is left alone";
}

TEST_F(DashboardSidebarAndPagesTest, RenamingStoresTheTitleAndABlankNameIsRefusedWithAReason)
{
    add(m_project, "Agenda");
    add(m_website, "Pricing");
    open();
    m_dashboard->controller().setSelection(DashboardSidebarSelection::context(m_project.id));
    DashboardContextHeader &header = root().contextPage().header();
    const auto storedTitle = [&] {
        const std::vector<ContextRecord> contexts = m_store.contexts->listContexts();
        return std::ranges::find(contexts, m_project.id, &ContextRecord::id)->title;
    };

    header.renameButton().click();
    ASSERT_TRUE(header.isRenaming());
    EXPECT_EQ(header.renameField().text(), QStringLiteral("Weekly Sync")) << "the display title to start from";

    header.renameField().clear();
    QTest::keyClicks(&header.renameField(), QStringLiteral("   "));
    QTest::keyClick(&header.renameField(), Qt::Key_Return);
    EXPECT_TRUE(header.isRenaming()) << "Return refuses a blank name as Save does";
    header.saveButton().click();
    EXPECT_TRUE(header.isRenaming());
    EXPECT_EQ(header.renameProblem(), QStringLiteral("Enter a name for this context."));
    EXPECT_EQ(storedTitle(), QStringLiteral("weekly-sync")) << "nothing stored";

    header.renameField().clear();
    QTest::keyClicks(&header.renameField(), QStringLiteral("  Planning  "));
    EXPECT_TRUE(header.renameProblem().isEmpty()) << "typing takes the reason away";
    header.saveButton().click();
    EXPECT_FALSE(header.isRenaming());
    EXPECT_EQ(storedTitle(), QStringLiteral("Planning")) << "trimmed by the store";
    EXPECT_EQ(header.titleLabel().props().text, QStringLiteral("Planning"));
    const int row = sidebar().listModel().rowOf(DashboardSidebarSelection::context(m_project.id));
    EXPECT_EQ(sidebar().listModel().row(row)->title, QStringLiteral("Planning"));

    header.renameButton().click();
    QTest::keyClicks(&header.renameField(), QStringLiteral(" unsaved"));
    m_dashboard->controller().setSelection(DashboardSidebarSelection::context(m_website.id));
    EXPECT_FALSE(header.isRenaming()) << "another context closes the field unsaved";
    EXPECT_EQ(storedTitle(), QStringLiteral("Planning"));
}

// By keyboard: Rename puts the keyboard in the field over the old name, Return saves, and the
// keyboard comes back to Rename, after Save or Cancel alike; never to a control that is hidden.
TEST_F(DashboardSidebarAndPagesTest, RenamingByKeyboardTypesInTheFieldReturnSavesAndTheKeyboardComesBack)
{
    KeyboardNavigation::install();
    add(m_project, "Agenda");
    open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dashboard->window()));
    m_dashboard->controller().setSelection(DashboardSidebarSelection::context(m_project.id));
    DashboardContextHeader &header = root().contextPage().header();
    const auto storedTitle = [&] {
        const std::vector<ContextRecord> contexts = m_store.contexts->listContexts();
        return std::ranges::find(contexts, m_project.id, &ContextRecord::id)->title;
    };
    const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };

    KeyboardNavigation::focusByKeyboard(&header.renameButton());
    press(Qt::Key_Space);
    ASSERT_TRUE(header.isRenaming());
    EXPECT_EQ(QApplication::focusWidget(), &header.renameField());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Planning"));
    EXPECT_EQ(header.renameField().text(), QStringLiteral("Planning")) << "typed over the old name";
    press(Qt::Key_Return);
    EXPECT_FALSE(header.isRenaming());
    EXPECT_EQ(storedTitle(), QStringLiteral("Planning"));
    EXPECT_EQ(QApplication::focusWidget(), &header.renameButton());
    EXPECT_EQ(KeyboardNavigation::focusRingTarget(), &header.renameButton());

    press(Qt::Key_Space);
    ASSERT_EQ(QApplication::focusWidget(), &header.renameField());
    KeyboardNavigation::focusByKeyboard(&header.cancelButton());
    press(Qt::Key_Space);
    EXPECT_FALSE(header.isRenaming());
    EXPECT_EQ(QApplication::focusWidget(), &header.renameButton());
    EXPECT_EQ(storedTitle(), QStringLiteral("Planning"));
}

// The last card of a context archived by keyboard: the keyboard goes to a named control, not to the
// page around the list that went.
TEST_F(DashboardSidebarAndPagesTest, ArchivingTheLastCardLeavesTheKeyboardOnANamedControl)
{
    KeyboardNavigation::install();
    add(m_project, "Agenda");
    open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dashboard->window()));
    m_dashboard->controller().setSelection(DashboardSidebarSelection::context(m_project.id));
    DashboardContextPageView &page = root().contextPage();
    DashboardItemListView &list = page.content().list();
    KeyboardNavigation::focusByKeyboard(&list);
    ASSERT_TRUE(list.hasFocus());
    QTest::keyClick(&list, Qt::Key_Delete);
    ConfirmationSheet *sheet = ConfirmationSheet::openOn(list.window());
    ASSERT_TRUE(sheet);
    sheet->acceptButton().click();
    // The context, empty, may stay (its search field takes the keyboard) or leave the sidebar
    // (its row's successor there does): a named control either way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_store.notes->getAllItems(10).empty(); }));
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(focus == &page.searchField().field() || focus == &sidebar()) << focus->metaObject()->className();
    EXPECT_TRUE(focus->isVisible());
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(focus)->text(QAccessible::Name).isEmpty());
}

TEST_F(DashboardSidebarAndPagesTest, TheContextMenuCopiesTheWebsiteAndTheSettingsButtonAsksForSettings)
{
    add(m_website, "Pricing");
    open();
    const int row = sidebar().listModel().rowOf(DashboardSidebarSelection::context(m_website.id));
    std::unique_ptr<QMenu> menu = sidebar().makeMenu(row);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("Copy Website"));
    menu->actions().front()->trigger();
    EXPECT_EQ(m_world.pasteboard.text, QStringLiteral("example.com"));
    EXPECT_FALSE(sidebar().makeMenu(0)) << "utility rows have no menu";

    root().sidebar().settingsButton().click();
    EXPECT_EQ(m_world.settingsRequests, 1);
}

// What a screen reader hears of the painted lists: headings, rows it can press, the row shown.
TEST_F(DashboardSidebarAndPagesTest, AScreenReaderHearsHeadingsAndPressesRowsAsAClickDoes)
{
    add(m_project, "Send the notes", NoteType::task);
    open();
    struct Heard {
        QString name;
        QAccessible::Role role;
        bool selected;
        bool focusable;
        bool pressable;
        bool operator==(const Heard &) const = default;
    };
    const auto heard = [](QWidget &list) {
        std::vector<Heard> rows;
        QAccessibleInterface *described = QAccessible::queryAccessibleInterface(&list);
        for (int i = 0; described && i < described->childCount(); ++i) {
            QAccessibleInterface *row = described->child(i);
            const bool pressable = row->actionInterface()
                && row->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction());
            rows.push_back({row->text(QAccessible::Name), row->role(), bool(row->state().selected),
                            bool(row->state().focusable), pressable});
            EXPECT_EQ(described->indexOfChild(row), i);
            EXPECT_EQ(row->parent(), described);
        }
        return rows;
    };
    const QAccessible::Role item = QAccessible::ListItem;
    const QAccessible::Role heading = QAccessible::Heading;
    EXPECT_EQ(heard(sidebar()), (std::vector<Heard>{{QStringLiteral("All Memory"), item, true, true, true},
                                                    {QStringLiteral("Tasks"), item, false, true, true},
                                                    {QStringLiteral("Links"), item, false, true, true},
                                                    {QStringLiteral("Media"), item, false, true, true},
                                                    {QStringLiteral("Projects"), heading, false, false, false},
                                                    {QStringLiteral("Weekly Sync"), item, false, true, true}}));

    // Pressing a row leads where a click does; the rows that change are read afresh.
    QAccessibleInterface *project = QAccessible::queryAccessibleInterface(&sidebar())->child(5);
    project->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(m_dashboard->controller().selection(), DashboardSidebarSelection::context(m_project.id));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(&sidebar())->child(5)->state().selected);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(&sidebar())->child(0)->state().selected);
    DashboardItemListView &list = root().contextPage().content().list();
    // A task is one of the list's items (a reader counts the list by them), checked or not.
    const QAccessible::Role task = QAccessible::ListItem;
    EXPECT_EQ(heard(list), (std::vector<Heard>{{QStringLiteral("Open Tasks"), heading, false, false, false},
                                               {QStringLiteral("Send the notes"), task, false, true, true}}));
    QAccessible::queryAccessibleInterface(&list)->child(1)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    EXPECT_EQ(heard(list)[1], (Heard{QStringLiteral("Send the notes"), task, true, true, true}));
    const QAccessible::State taskState = QAccessible::queryAccessibleInterface(&list)->child(1)->state();
    EXPECT_TRUE(taskState.checkable);
    EXPECT_FALSE(taskState.checked);

    // The row the keyboard is on is the focused one while the list has the keyboard.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dashboard->window()));
    sidebar().setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sidebar().hasFocus(); }));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&sidebar())->focusChild(),
              QAccessible::queryAccessibleInterface(&sidebar())->child(5));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(&sidebar())->child(5)->state().focused);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(&sidebar())->child(4)->state().focused);

    // A context that comes in later moves the rows: each is read at its new place.
    add(m_website, "Read the pricing page");
    m_dashboard->controller().loadDashboardData();
    EXPECT_EQ(heard(sidebar()).back(), (Heard{QStringLiteral("Example.com"), item, false, true, true}));
    EXPECT_EQ(heard(sidebar())[6].role, heading);
}

// A screen reader hears the media grid card by card: each image named by its caption and told by
// its facts, the one shown marked, pressed as a click picks it, focused as the arrows move.
TEST_F(DashboardSidebarAndPagesTest, AScreenReaderHearsEachMediaCardAndPicksOne)
{
    addImage(m_project, "Whiteboard");
    const NoteRecord sketch = addImage(m_project, "Sketch of the sidebar");
    const NoteRecord untitled = addImage(m_website, "");
    open();
    m_dashboard->controller().setSelection(DashboardSidebarSelection::media());
    DashboardMediaGridView &grid = root().mediaPage().grid();
    struct Heard {
        QString name;
        QString place;
        bool selected;
        bool pressable;
        bool operator==(const Heard &) const = default;
    };
    const auto heard = [&] {
        std::vector<Heard> cards;
        QAccessibleInterface *described = QAccessible::queryAccessibleInterface(&grid);
        for (int i = 0; i < described->childCount(); ++i) {
            QAccessibleInterface *card = described->child(i);
            EXPECT_EQ(card->role(), QAccessible::ListItem);
            EXPECT_EQ(described->indexOfChild(card), i);
            EXPECT_EQ(card->parent(), described);
            EXPECT_EQ(described->childAt(card->rect().center().x(), card->rect().center().y()), card)
                << "each card is where it is painted";
            cards.push_back({card->text(QAccessible::Name),
                             card->text(QAccessible::Description).section(UiWords::factSeparator.toString(), -1),
                             bool(card->state().selected),
                             card->actionInterface()
                                 && card->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction())});
        }
        return cards;
    };
    ASSERT_GE(grid.columns(), 2) << "the cards stand side by side";
    EXPECT_EQ(heard(), (std::vector<Heard>{{QStringLiteral("Image"), QStringLiteral("Example.com"), true, true},
                                           {QStringLiteral("Sketch of the sidebar"), QStringLiteral("Weekly Sync"), false, true},
                                           {QStringLiteral("Whiteboard"), QStringLiteral("Weekly Sync"), false, true}}));
    QAccessibleInterface *described = QAccessible::queryAccessibleInterface(&grid);
    const QRect first = described->child(0)->rect();
    EXPECT_EQ(first, QRect(grid.viewport()->mapToGlobal(grid.cardRect(untitled.id).topLeft().toPoint()),
                           grid.cardRect(untitled.id).size().toSize()));

    // Pressing a card picks it as a click does.
    described->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(m_dashboard->controller().selectedItemId(), sketch.id);
    EXPECT_EQ(heard()[1], (Heard{QStringLiteral("Sketch of the sidebar"), QStringLiteral("Weekly Sync"), true, true}));
    EXPECT_FALSE(heard()[0].selected);

    // The card the keyboard is on is the focused one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dashboard->window()));
    grid.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.hasFocus(); }));
    EXPECT_EQ(described->focusChild(), described->child(1));
    QTest::keyClick(&grid, Qt::Key_Right);
    EXPECT_EQ(described->focusChild(), described->child(2));
    EXPECT_TRUE(described->child(2)->state().focused);
    EXPECT_FALSE(described->child(1)->state().focused);
    EXPECT_TRUE(described->child(2)->state().selected) << "the arrows select as they move";
}

TEST_F(DashboardSidebarAndPagesTest, TheMediaPageSelectsByClickAndSavesTheDraftAsTyped)
{
    const NoteRecord older = addImage(m_project, "Whiteboard");
    const NoteRecord newer = addImage(m_website, "");
    open();
    m_dashboard->controller().setSelection(DashboardSidebarSelection::media());
    DashboardMediaPageView &page = root().mediaPage();
    ASSERT_EQ(root().currentPageWidget(), &page);
    EXPECT_EQ(page.scaffold().props().subtitle, QStringLiteral("2 visual memories across your contexts"));
    ASSERT_TRUE(page.selectedItem());
    EXPECT_EQ(page.selectedItem()->id(), newer.id) << "nothing chosen: the first image";
    EXPECT_EQ(page.pane().captionEditor().toPlainText(), QString());

    DashboardMediaGridView &grid = page.grid();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cardRect(older.id).center().toPoint());
    EXPECT_EQ(m_dashboard->controller().selectedItemId(), older.id);
    EXPECT_EQ(page.pane().captionEditor().toPlainText(), QStringLiteral("Whiteboard"));

    PlainTextEditor &editor = page.pane().captionEditor();
    editor.moveCursor(QTextCursor::End);
    QTest::keyClick(&editor, Qt::Key_Return);
    QTest::keyClicks(&editor, QStringLiteral("after the call "));
    EXPECT_EQ(m_store.notes->getAllItems(10).back().content, QStringLiteral("Whiteboard")) << "Return saves nothing";
    page.pane().button(QStringLiteral("Save Caption"))->click();
    const auto items = m_store.notes->getAllItems(10);
    const auto saved = std::ranges::find(items, older.id, &NoteRecord::id);
    EXPECT_EQ(saved->content, QStringLiteral("Whiteboard\nafter the call")) << "stored trimmed";
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("Whiteboard\nafter the call ")) << "the draft keeps its blanks";
    EXPECT_EQ(m_dashboard->controller().selectedItemId(), older.id);

    EXPECT_EQ(page.pane().buttonTitles(),
              (QStringList{QStringLiteral("Save Caption"), QStringLiteral("Pin"), QStringLiteral("Copy Image"),
                           QStringLiteral("Show in Folder"), QStringLiteral("Archive")}));
    m_world.verbose = true;
    page.pane().button(QStringLiteral("Pin"))->click();
    EXPECT_TRUE(page.pane().buttonTitles().contains(QStringLiteral("Unpin")));
    EXPECT_TRUE(page.pane().buttonTitles().contains(QStringLiteral("Copy Context Key")));

    page.pane().button(QStringLiteral("Archive"))->click();
    ASSERT_TRUE(page.selectedItem());
    EXPECT_EQ(page.selectedItem()->id(), newer.id) << "the first remaining image takes the pane";
    EXPECT_EQ(editor.toPlainText(), QString());
}

TEST_F(DashboardSidebarAndPagesTest, TheMediaCardMenuActsOnItsOwnImage)
{
    const NoteRecord first = addImage(m_project, "One");
    addImage(m_project, "Two");
    open();
    m_dashboard->controller().setSelection(DashboardSidebarSelection::media());
    const std::vector<DashboardItem> items = m_dashboard->controller().currentPage().items;
    std::unique_ptr<QMenu> menu = root().mediaPage().grid().makeMenu(*std::ranges::find(items, first.id, &DashboardItem::id));
    QStringList titles;
    for (QAction *action : menu->actions())
        titles.append(action->isSeparator() ? QStringLiteral("---") : action->text());
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Copy Image"), QStringLiteral("Show in Folder"), QStringLiteral("Pin"),
                                   QStringLiteral("---"), QStringLiteral("Archive")}));
    EXPECT_FALSE(m_dashboard->controller().selectedItemId()) << "opening the menu selects nothing";

    menu->actions().at(2)->trigger();
    EXPECT_EQ(m_store.notes->getAllItems(10).front().id, first.id) << "pinned first";
    EXPECT_EQ(root().mediaPage().selectedItem()->id(), first.id);
}

// Archive from the image's menu asks what the Delete key asks before anything goes.
TEST_F(DashboardSidebarAndPagesTest, ArchiveFromTheMediaCardMenuAsksFirst)
{
    const NoteRecord image = addImage(m_project, "Whiteboard");
    open();
    m_dashboard->controller().setSelection(DashboardSidebarSelection::media());
    const std::vector<DashboardItem> items = m_dashboard->controller().currentPage().items;
    DashboardMediaGridView &grid = root().mediaPage().grid();
    std::unique_ptr<QMenu> menu = grid.makeMenu(*std::ranges::find(items, image.id, &DashboardItem::id));
    menu->actions().last()->trigger();
    ConfirmationSheet *sheet = ConfirmationSheet::openOn(grid.window());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->props().question, QStringLiteral("Archive this media?"));
    EXPECT_EQ(m_store.notes->getAllItems(10).size(), 1U) << "nothing archived before the answer";
    sheet->acceptButton().click();
    EXPECT_TRUE(m_store.notes->getAllItems(10).empty());
}

TEST_F(DashboardSidebarAndPagesTest, ShowingTheDashboardAgainStartsThePagesOwnStateAfresh)
{
    addImage(m_project, "Whiteboard");
    open();
    m_dashboard->controller().setSelection(DashboardSidebarSelection::media());
    PlainTextEditor &editor = root().mediaPage().pane().captionEditor();
    QTest::keyClicks(&editor, QStringLiteral("unsaved "));
    ASSERT_NE(editor.toPlainText(), QStringLiteral("Whiteboard"));
    m_dashboard->show(std::nullopt, QStringLiteral("menuBar"));
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("Whiteboard"));

    m_dashboard->show(m_project.id, QStringLiteral("settings-context"));
    DashboardContextHeader &header = root().contextPage().header();
    header.renameButton().click();
    m_dashboard->show(std::nullopt, QStringLiteral("menuBar"));
    EXPECT_FALSE(header.isRenaming());
}

// Edit does what its menu says: Return or F2 on a note or task opens it where it stands, Return in
// the editor stores the text, Escape leaves it as it was; the keyboard comes back to the card.
TEST_F(DashboardSidebarAndPagesTest, EditOpensANoteOrTaskInPlaceAndReturnStoresIt)
{
    add(m_project, "Agenda for Monday");
    add(m_project, "Send the notes", NoteType::task);
    open();
    m_dashboard->window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dashboard->window()));
    clickSidebarRow(DashboardSidebarSelection::context(m_project.id));
    DashboardItemListView &list = root().contextPage().content().list();
    const struct {
        const char *name;
        const char *row;
        Qt::Key opens;
        Qt::Key ends;
        const char *typed;
        const char *stored;
    } cases[] = {
        {"Return, typed, Return: stored", "Agenda for Monday", Qt::Key_Return, Qt::Key_Return, "Agenda for Tuesday",
         "Agenda for Tuesday"},
        {"F2 on a task, Escape: unchanged", "Send the notes", Qt::Key_F2, Qt::Key_Escape, "Send nothing", "Send the notes"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KeyboardNavigation::focusByKeyboard(&list);
        ASSERT_TRUE(QTest::qWaitFor([&] { return list.hasFocus(); }));
        const auto keyboardOn = [&list] {
            QAccessibleInterface *focused = QAccessible::queryAccessibleInterface(&list)->focusChild();
            return focused ? focused->text(QAccessible::Name) : QString();
        };
        QTest::keyClick(&list, Qt::Key_Home);
        for (int presses = 0; presses < 5 && keyboardOn() != QString::fromUtf8(c.row); ++presses)
            QTest::keyClick(&list, Qt::Key_Down);
        ASSERT_EQ(keyboardOn(), QString::fromUtf8(c.row));
        QTest::keyClick(&list, c.opens);
        ASSERT_NE(list.editor(), nullptr) << "Edit opens the editor";
        EXPECT_TRUE(list.editor()->hasFocus());
        EXPECT_EQ(list.editor()->toPlainText(), QString::fromUtf8(c.row));
        list.editor()->selectAll();
        QTest::keyClicks(list.editor(), QString::fromUtf8(c.typed));
        QTest::keyClick(list.editor(), c.ends);
        EXPECT_TRUE(QTest::qWaitFor([&] { return list.editor() == nullptr; }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return listRows(list).contains(QString::fromUtf8(c.stored)); }))
            << listRows(list).join(QStringLiteral(" | ")).toStdString();
        EXPECT_FALSE(listRows(list).contains(QString::fromUtf8(c.typed)) && QString::fromUtf8(c.typed) != QString::fromUtf8(c.stored));
        EXPECT_TRUE(list.hasFocus()) << "the keyboard is back on the list";
        EXPECT_EQ(KeyboardNavigation::focusRingTarget(), &list) << "with its ring";
    }
}
