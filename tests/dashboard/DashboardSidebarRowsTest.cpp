#include "DashboardFixtures.h"
#include "dashboard/DashboardSidebarRows.h"

#include <gtest/gtest.h>

using namespace tallowmark;
using namespace tallowmark::fixtures;

namespace {

using Kind = DashboardSidebarRow::Kind;

DashboardContextSummary summary(const char *id, const char *type, qint64 count, const char *title = "Example App")
{
    return {context(id, type, title), count};
}

// "kind:title[:count][*]" per row, * marking the selected one.
QStringList describe(const std::vector<DashboardSidebarRow> &rows)
{
    QStringList lines;
    for (const DashboardSidebarRow &row : rows) {
        QString line;
        switch (row.kind) {
        case Kind::utility: line = QStringLiteral("utility:") + row.title + QLatin1Char(':') + QString::number(row.count); break;
        case Kind::heading: line = QStringLiteral("heading:") + row.title; break;
        case Kind::context: line = QStringLiteral("context:") + row.context->id + QLatin1Char(':') + QString::number(row.count); break;
        case Kind::hint: line = QStringLiteral("hint"); break;
        }
        if (row.isSelected)
            line += QLatin1Char('*');
        lines.append(line);
    }
    return lines;
}

const QStringList utilityRows{QStringLiteral("utility:All Memory:0"), QStringLiteral("utility:Tasks:0"),
                              QStringLiteral("utility:Links:0"), QStringLiteral("utility:Media:0")};

} // namespace

TEST(DashboardSidebarRowsTest, ContextsAreGroupedByExactTypeInFixedSectionOrderKeepingTheirOwnOrder)
{
    const std::vector<DashboardContextSummary> contexts{
        summary("web1", "browser_domain", 2), summary("app1", "app", 1),  summary("glob", "global", 3),
        summary("proj", "project", 5),        summary("web2", "browser_url", 1), summary("app2", "app", 4),
        summary("none", "app", 0),            summary("odd", "Project", 7),  summary("neg", "project", -1),
    };
    const struct {
        const char *name;
        std::vector<DashboardContextSummary> contexts;
        DashboardUtilityCounts counts;
        QStringList expected;
    } cases[] = {
        {"every kind", contexts, {12, 0, 0, 0},
         {QStringLiteral("utility:All Memory:12"), utilityRows[1], utilityRows[2], utilityRows[3],
             QStringLiteral("heading:Projects"), QStringLiteral("context:proj:5"),
             QStringLiteral("heading:Apps"), QStringLiteral("context:app1:1"), QStringLiteral("context:app2:4"),
             QStringLiteral("heading:Websites"), QStringLiteral("context:web1:2"), QStringLiteral("context:web2:1"),
             QStringLiteral("heading:Global"), QStringLiteral("context:glob:3")}},
        {"only websites sit right under the utility rows", {summary("web1", "browser_domain", 2)}, {2, 0, 0, 0},
         {QStringLiteral("utility:All Memory:2"), utilityRows[1], utilityRows[2], utilityRows[3],
          QStringLiteral("heading:Websites"), QStringLiteral("context:web1:2")}},
        {"nothing stored shows the hint", {}, {}, utilityRows + QStringList{QStringLiteral("hint")}},
        {"items but no listed context: no section and no hint",
         {summary("none", "app", 0), summary("odd", "Project", 7)}, {3, 1, 1, 1},
         {QStringLiteral("utility:All Memory:3"), QStringLiteral("utility:Tasks:1"), QStringLiteral("utility:Links:1"),
          QStringLiteral("utility:Media:1")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe(DashboardSidebarRows::rows(DashboardSidebarSelection::tasks(), c.contexts, c.counts)),
                  [&] {
                      QStringList expected = c.expected;
                      expected[1] += QLatin1Char('*'); // Tasks is the selection
                      return expected;
                  }());
    }
}

TEST(DashboardSidebarRowsTest, OneRowIsMarkedForUtilityAndContextSelections)
{
    const std::vector<DashboardContextSummary> contexts{summary("a", "app", 1), summary("b", "app", 1)};
    const struct {
        DashboardSidebarSelection selection;
        const char *marked;
    } cases[] = {
        {DashboardSidebarSelection::allNotes(), "utility:All Memory:2*"},
        {DashboardSidebarSelection::media(), "utility:Media:0*"},
        {DashboardSidebarSelection::context(QStringLiteral("b")), "context:b:1*"},
        {DashboardSidebarSelection::context(QStringLiteral("gone")), nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.selection.contextId.toStdString() + std::to_string(int(c.selection.page)));
        const QStringList lines = describe(DashboardSidebarRows::rows(c.selection, contexts, {2, 0, 0, 0}));
        const QStringList marked = lines.filter(QStringLiteral("*"));
        EXPECT_EQ(marked, c.marked ? QStringList{QString::fromLatin1(c.marked)} : QStringList{});
    }
}

TEST(DashboardSidebarRowsTest, RowsCarryTheDisplayTitleTheKindNameAndWhereTheyLead)
{
    const std::vector<DashboardSidebarRow> rows = DashboardSidebarRows::rows(
        DashboardSidebarSelection::allNotes(), {summary("w", "browser_url", 1, "  my-cool_site ")}, {1, 0, 0, 0});
    const DashboardSidebarRow &row = rows.back();
    EXPECT_EQ(row.title, QStringLiteral("My Cool Site"));
    EXPECT_EQ(row.subtitle, QStringLiteral("Website"));
    EXPECT_EQ(row.target, DashboardSidebarSelection::context(QStringLiteral("w")));
    EXPECT_EQ(rows[0].symbolName, u"tray.full.fill");
    EXPECT_EQ(rows[3].symbolName, u"photo.on.rectangle");
}

TEST(DashboardSidebarRowsTest, UtilityCountsComeFromTheLoadedItemsByKind)
{
    const std::vector<DashboardItem> items{item(note("1", NoteType::note)), item(note("2", NoteType::task)),
                                           item(note("3", NoteType::task)), item(note("4", NoteType::link)),
                                           item(note("5", NoteType::media))};
    EXPECT_EQ(DashboardSidebarRows::utilityCounts(items), (DashboardUtilityCounts{5, 2, 1, 1}));
    EXPECT_EQ(DashboardSidebarRows::utilityCounts({}), (DashboardUtilityCounts{}));
}

TEST(DashboardSidebarRowsTest, TheContextMenuCopiesTheWebsiteOrTheDisplayName)
{
    const struct {
        const char *type;
        const char *key;
        const char *title;
        const char *entry;
        const char *value;
    } cases[] = {
        {"browser_url", "url:https://example.com/a?b=1", "Example", "Copy Website", "https://example.com/a?b=1"},
        {"browser_domain", "domain:github.com", "GitHub", "Copy Website", "github.com"},
        {"browser_domain", "domain:", "GitHub", "Copy Website", ""},
        {"app", "app:org.mozilla.firefox", "web-browser-app", "Copy Name", "Web Browser App"},
        {"project", "project:tallowmark", "tallowmark", "Copy Name", "Tallowmark"},
        {"app", "domain:odd.example", "Odd", "Copy Name", "odd.example"},
        {"app", "Domain:upper.example", "Upper Case Key", "Copy Name", "Upper Case Key"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        ContextRecord record = context("C", c.type, c.title);
        record.key = QString::fromUtf8(c.key);
        const DashboardSidebarCopyEntry entry = DashboardSidebarRows::copyEntry(record);
        EXPECT_EQ(entry.title, QString::fromUtf8(c.entry));
        EXPECT_EQ(entry.value, QString::fromUtf8(c.value));
    }
}

TEST(DashboardSidebarRowsTest, BadgesShowEveryCountInPlainDigits)
{
    EXPECT_EQ(DashboardSidebarRows::badgeText(0), QStringLiteral("0"));
    EXPECT_EQ(DashboardSidebarRows::badgeText(12345), QStringLiteral("12345"));
    EXPECT_EQ(DashboardSidebarRows::badgeText(-3), QStringLiteral("-3"));
}
