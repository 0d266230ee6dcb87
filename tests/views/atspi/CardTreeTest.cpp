// The quick card and the expanded card as a screen reader reads them: the whole tree over AT-SPI
// (the program runs under tests/support/with-accessibility-bus).
#include "core/UtcDateTime.h"
#include "support/AccessibleTree.h"
#include "support/QtPrinters.h"
#include "views/ConfirmationSheet.h"
#include "views/ExpandedContextView.h"
#include "views/ImageCache.h"
#include "views/QuickCardView.h"
#include "views/ViewEnvironment.h"
#include "views/ViewTestSupport.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

ResolvedContext gardenShed()
{
    ResolvedContext context;
    context.contextType = AppContextType::project;
    context.contextKey = QStringLiteral("project:garden-shed");
    context.displayTitle = QStringLiteral("garden-shed");
    return context;
}

class CardTreeTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        m_address = AccessibleTree::busAddress();
        ASSERT_FALSE(m_address.isEmpty()) << "needs tests/support/with-accessibility-bus";
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "needs an X display";
    }

    QList<AccessibleNode> expectWhole(const QStringList &expected, const AccessibleExpectations &expectations)
    {
        const QList<AccessibleNode> nodes = AccessibleTree::readUntil(m_address, expected);
        const QStringList faults = AccessibleTree::faults(nodes, expectations);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString() << "\nin\n"
                                      << AccessibleTree::describe(nodes).toStdString();
        for (const QString &name : expected)
            EXPECT_TRUE(std::ranges::any_of(nodes, [&](const AccessibleNode &node) { return node.name == name; }))
                << name.toStdString();
        return nodes;
    }

    ImageCache m_images;
    QString m_address;
};

} // namespace

TEST_F(CardTreeTest, TheQuickCardReadsWhole)
{
    QuickCardView::Props props;
    props.context = gardenShed();
    props.contextPillText = QStringLiteral("Project");
    props.savingContextTitle = QStringLiteral("garden-shed");
    props.placeholder = QStringLiteral("Add a task");
    props.selectedTab = QuickCardTab::tasks;
    props.recentItems = {item(QStringLiteral("1"), NoteType::task, QStringLiteral("Order the hinges")),
                         item(QStringLiteral("2"), NoteType::task, QStringLiteral("Paint the door"))};
    props.recentItems[1].completed = true;
    props.now = utcDateTime(QDate(2025, 1, 1), QTime(10, 5));
    QuickCardView card(m_images, props, {});
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    // The note field is named by what it asks for; the context heads the card; where a note goes
    // is said.
    // A task is done or open as a check box is checked or not.
    AccessibleExpectations expectations{{QStringLiteral("Garden Shed")}, {QStringLiteral("Tasks")}};
    expectations.checkables = {{QStringLiteral("Order the hinges"), false}, {QStringLiteral("Paint the door"), true}};
    const QList<AccessibleNode> nodes = expectWhole({QStringLiteral("Add a task"), QStringLiteral("Order the hinges")}, expectations);
    EXPECT_TRUE(std::ranges::any_of(nodes, [](const AccessibleNode &node) {
        return node.has(AccessibleState::showing) && node.name.startsWith(QStringLiteral("Saving to "));
    })) << AccessibleTree::describe(nodes).toStdString();
}

TEST_F(CardTreeTest, TheExpandedCardReadsWhole)
{
    ImageCache previews;
    ExpandedContextView::Props props;
    props.context = gardenShed();
    props.contextPillText = QStringLiteral("Project");
    props.savingContextTitle = QStringLiteral("garden-shed");
    props.placeholder = QStringLiteral("Write a note for this project...");
    props.now = utcDateTime(QDate(2025, 1, 1), QTime(10, 5));
    props.recentNoteItems = {item(QStringLiteral("1"), NoteType::note, QStringLiteral("Measure the door frame"))};
    props.openTasks = {item(QStringLiteral("2"), NoteType::task, QStringLiteral("Order the hinges"))};
    props.linkItems = {item(QStringLiteral("3"), NoteType::link, QStringLiteral("https://example.org/hinges"))};
    ExpandedContextView view(m_images, previews, props, {});
    view.resize(900, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Section titles are headings; a task card is done or open; each card tells its kind and age.
    AccessibleExpectations expectations{{QStringLiteral("Garden Shed"), QStringLiteral("RECENT NOTES")}, {}};
    expectations.checkables = {{QStringLiteral("Order the hinges"), false}};
    // A card's painted buttons follow its text, each card's its own.
    expectations.readingOrder = {QStringLiteral("Measure the door frame"), QStringLiteral("Edit"), QStringLiteral("Pin"),
                                 QStringLiteral("Options"), QStringLiteral("Order the hinges"), QStringLiteral("Complete"),
                                 QStringLiteral("Edit"), QStringLiteral("Pin"), QStringLiteral("Options")};
    const QList<AccessibleNode> nodes =
        expectWhole({QStringLiteral("Write a note for this project..."), QStringLiteral("Order the hinges")}, expectations);
    const auto card = std::ranges::find_if(nodes, [](const AccessibleNode &node) {
        return node.name == QStringLiteral("Order the hinges");
    });
    ASSERT_NE(card, nodes.end());
    EXPECT_EQ(card->role, QStringLiteral("check box"));
    EXPECT_TRUE(card->description.contains(QStringLiteral("5 min. ago"))) << card->description.toStdString();
}

TEST_F(CardTreeTest, TheArchiveQuestionReadsAsAnAlert)
{
    QuickCardView::Props props;
    props.context = gardenShed();
    props.contextPillText = QStringLiteral("Project");
    props.savingContextTitle = QStringLiteral("garden-shed");
    props.placeholder = QStringLiteral("Add a task");
    props.selectedTab = QuickCardTab::tasks;
    props.recentItems = {item(QStringLiteral("1"), NoteType::task, QStringLiteral("Order the hinges"))};
    QuickCardView card(m_images, props, {});
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    ConfirmationSheet *sheet = ConfirmationSheet::ask(
        &card, {QStringLiteral("Archive this task?"), QStringLiteral("Order the hinges"), QStringLiteral("Archive")}, {});
    ASSERT_NE(sheet, nullptr);
    AccessibleExpectations expectations;
    expectations.alerts = {QStringLiteral("Archive this task?")};
    // The question first, its buttons after it.
    expectations.readingOrder = {QStringLiteral("Archive this task?"), QStringLiteral("Cancel"), QStringLiteral("Archive")};
    expectWhole({QStringLiteral("Archive this task?"), QStringLiteral("Archive")}, expectations);
    sheet->cancelButton().click();
}
