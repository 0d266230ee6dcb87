#include "dashboard/DashboardContextPage.h"
#include "dashboard/DashboardItemCard.h"
#include "dashboard/DashboardItemCardPainter.h"
#include "dashboard/DashboardMediaPage.h"
#include "dashboard/DashboardPage.h"
#include "dashboard/DashboardSidebarRows.h"
#include "DashboardFixtures.h"
#include "support/ScopedLanguage.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace tallowmark {
namespace {

using namespace fixtures;

std::vector<DashboardItem> notesOf(int count, NoteType type = NoteType::note, bool completed = false)
{
    std::vector<DashboardItem> items;
    for (int i = 0; i < count; ++i) {
        NoteRecord record = note("N", type);
        record.id = QStringLiteral("N%1").arg(i);
        record.completed = completed;
        items.push_back(item(std::move(record)));
    }
    return items;
}

std::vector<DashboardItem> joined(std::vector<DashboardItem> first, const std::vector<DashboardItem> &second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The window's direction for one test; the tests' left-to-right comes back at its end.
class ScopedDirection {
public:
    explicit ScopedDirection(Qt::LayoutDirection direction) { QGuiApplication::setLayoutDirection(direction); }
    ~ScopedDirection() { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }
};

TEST(DashboardLanguageTest, GermanPagesReadGermanWithGermanNumbersAndAges)
{
    const ScopedLanguage german(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_TRUE(german.language.startsWith(QStringLiteral("de"))) << german.language.toStdString();

    const DashboardPage all = DashboardPages::allMemory(notesOf(1234), {}, std::nullopt);
    EXPECT_EQ(all.title, QStringLiteral("Alle Einträge"));
    EXPECT_EQ(all.subtitle, QStringLiteral("1.234 Einträge in Ihrem Arbeitsbereich"));
    EXPECT_EQ(all.sections.front().title, QStringLiteral("Neueste"));
    EXPECT_EQ(DashboardPages::allMemory(notesOf(1), {}, std::nullopt).subtitle,
              QStringLiteral("1 Eintrag in Ihrem Arbeitsbereich"));
    EXPECT_EQ(DashboardPages::allMemory({}, {}, std::nullopt).emptyState->title,
              QStringLiteral("Hier ist noch nichts gespeichert."));
    EXPECT_EQ(DashboardPages::allMemory({}, QStringLiteral("x"), std::nullopt).emptyState->title,
              QStringLiteral("Keine passenden Einträge."));

    const DashboardPage tasks =
        DashboardPages::tasks(joined(notesOf(1001, NoteType::task), notesOf(2, NoteType::task, true)), {});
    EXPECT_EQ(tasks.title, QStringLiteral("Aufgaben"));
    EXPECT_EQ(tasks.subtitle, QStringLiteral("1.001 offen · 2 erledigt"));
    EXPECT_EQ(DashboardPages::links(notesOf(1, NoteType::link), {}).subtitle,
              QStringLiteral("1 gespeicherter Link aus Ihren Kontexten"));
    EXPECT_EQ(DashboardMediaPage::countLine(2500), QStringLiteral("2.500 Bilder aus Ihren Kontexten"));

    EXPECT_EQ(DashboardContextPage::subtitle(3, fixedTime.addSecs(-2 * 3600), fixedTime),
              QStringLiteral("3 Einträge · Zuletzt gesehen vor 2 Std."));
    EXPECT_EQ(DashboardContextPage::chipTitle(DashboardItemFilter::pinned), QStringLiteral("Angeheftet"));

    const std::vector<DashboardSidebarRow> rows =
        DashboardSidebarRows::rows(DashboardSidebarSelection::allNotes(), {}, {12345, 7, 0, 0});
    EXPECT_EQ(rows.front().title, QStringLiteral("Alle Einträge"));
    EXPECT_EQ(DashboardSidebarRows::badgeText(rows.front().count), QStringLiteral("12.345"));
}

TEST(DashboardLanguageTest, GermanCardsAndMenusReadGerman)
{
    const ScopedLanguage german(QLocale(QLocale::German, QLocale::Germany));
    NoteRecord task = note("T", NoteType::task, "Bericht schreiben");
    task.pinned = true;
    task.updatedAt = fixedTime.addSecs(-5 * 60);
    const DashboardCard card = makeCard(item(task), false, false);
    EXPECT_EQ(DashboardItemCardPainter::factsText(card, fixedTime),
              QStringLiteral("Aufgabe • vor 5 Min. • Angeheftet"));

    QStringList titles;
    for (const DashboardMenuEntry &entry : menuActions(item(task), false))
        titles.append(entry.isDivider() ? QStringLiteral("---") : entry.title);
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Erledigen"), QStringLiteral("Lösen"), QStringLiteral("---"),
                                   QStringLiteral("Archivieren")}));
}

// The English words and plain numbers of the C locale stay as they always read.
TEST(DashboardLanguageTest, EnglishCountsKeepTheirSingularAndPlainNumbers)
{
    EXPECT_EQ(DashboardPages::allMemory(notesOf(1), {}, std::nullopt).subtitle,
              QStringLiteral("1 memory across your workspace"));
    EXPECT_EQ(DashboardPages::allMemory(notesOf(1234), {}, std::nullopt).subtitle,
              QStringLiteral("1234 memories across your workspace"));
    EXPECT_EQ(DashboardMediaPage::countLine(1), QStringLiteral("1 visual memory across your contexts"));
    EXPECT_EQ(DashboardPages::links(notesOf(1, NoteType::link), {}).subtitle,
              QStringLiteral("1 saved link from your contexts"));
    EXPECT_EQ(DashboardContextPage::subtitle(1, std::nullopt, fixedTime), QStringLiteral("1 memory"));
    EXPECT_EQ(DashboardSidebarRows::badgeText(12345), QStringLiteral("12345"));
}

// Right to left, a card's parts change sides: the icon on the right, the menu button and pills on the
// left, each where its left-to-right place is mirrored, and a click finds the part drawn there.
TEST(DashboardLanguageTest, RightToLeftCardsMirrorTheirParts)
{
    NoteRecord link = note("L", NoteType::link, "https://example.com");
    link.domain = QStringLiteral("example.com");
    const DashboardCard card = makeCard(item(link), false, false);
    const QRectF body(10, 0, 600, 64);
    const DashboardCardGeometry leftToRight = DashboardItemCardPainter::geometry(card, body);

    const ScopedDirection rightToLeft(Qt::RightToLeft);
    const DashboardCardGeometry mirrored = DashboardItemCardPainter::geometry(card, body);
    const auto mirror = [&](const QRectF &rect) {
        return QRectF(body.left() + body.right() - rect.right(), rect.top(), rect.width(), rect.height());
    };
    EXPECT_EQ(mirrored.leading, mirror(leftToRight.leading));
    EXPECT_EQ(mirrored.menuButton, mirror(leftToRight.menuButton));
    EXPECT_EQ(mirrored.text, mirror(leftToRight.text));
    ASSERT_EQ(mirrored.pills.size(), leftToRight.pills.size());
    for (std::size_t i = 0; i < mirrored.pills.size(); ++i)
        EXPECT_EQ(mirrored.pills[i], mirror(leftToRight.pills[i]));
    EXPECT_GT(mirrored.leading.left(), mirrored.text.right());
    EXPECT_LT(mirrored.menuButton.right(), mirrored.text.left());

    const auto hit = DashboardItemCardPainter::hitTest(card, body, mirrored.leading.center());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->part, DashboardCardHit::Part::leading);
    const auto menu = DashboardItemCardPainter::hitTest(card, body, mirrored.menuButton.center());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->part, DashboardCardHit::Part::menuButton);
}

} // namespace
} // namespace tallowmark
