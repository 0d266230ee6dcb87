#include "DashboardFixtures.h"
#include "dashboard/DashboardItemCard.h"

#include <gtest/gtest.h>

using namespace tallowmark;
using namespace tallowmark::fixtures;

namespace {

using enum DashboardItemAction;

NoteRecord link(std::optional<QString> title, std::optional<QString> domain, std::optional<QString> url)
{
    NoteRecord record = note("L", NoteType::link, "fallback text");
    record.linkTitle = std::move(title);
    record.domain = std::move(domain);
    record.url = std::move(url);
    return record;
}

QStringList titles(const std::vector<DashboardMenuEntry> &entries)
{
    QStringList list;
    for (const DashboardMenuEntry &entry : entries)
        list.append(entry.isDivider() ? QStringLiteral("---") : entry.title);
    return list;
}

} // namespace

TEST(DashboardItemCardTest, MainLineByKind)
{
    NoteRecord emptyImage = note("M", NoteType::media, "");
    const struct {
        NoteRecord note;
        const char *primary;
    } cases[] = {
        {note("N", NoteType::note, "Buy milk"), "Buy milk"},
        {note("T", NoteType::task, "Ship it"), "Ship it"},
        {link(QStringLiteral("Title"), QStringLiteral("example.com"), QStringLiteral("https://example.com")), "Title"},
        {link(std::nullopt, QStringLiteral("example.com"), QStringLiteral("https://example.com")), "example.com"},
        {link(std::nullopt, std::nullopt, QStringLiteral("https://example.com/a")), "https://example.com/a"},
        {link(std::nullopt, std::nullopt, std::nullopt), "fallback text"},
        {link(QString(), QStringLiteral("example.com"), std::nullopt), "example.com"}, // saved without a title
        {link(QString(), QString(), QString()), "fallback text"},
        {emptyImage, "Image"},
        {note("M", NoteType::media, "Whiteboard"), "Whiteboard"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.primary);
        EXPECT_EQ(makeCard(item(c.note), true, false).primaryText, QString::fromLatin1(c.primary));
    }
}

TEST(DashboardItemCardTest, LeadingIconPillsAndRestingOpacityByKind)
{
    NoteRecord done = note("T", NoteType::task);
    done.completed = true;
    const struct {
        NoteRecord note;
        DashboardCardLeading leading;
        DashboardItemAction leadingAction;
        std::vector<DashboardCardPill> pills;
        double restingOpacity;
        bool struck;
    } cases[] = {
        {note("N"), DashboardCardLeading::noteSymbol, DashboardItemAction::select, {}, 0.0, false},
        {note("T", NoteType::task), DashboardCardLeading::openTaskSymbol, toggleTask, {}, 0.0, false},
        {done, DashboardCardLeading::completedTaskSymbol, toggleTask, {}, 0.0, true},
        {note("L", NoteType::link), DashboardCardLeading::favicon, DashboardItemAction::select,
         {{QStringLiteral("Open"), openLink, true}, {QStringLiteral("Copy"), copyLink, false}}, 0.7, false},
        {note("M", NoteType::media), DashboardCardLeading::thumbnail, DashboardItemAction::select,
         {{QStringLiteral("Copy"), copyMedia, true}, {QStringLiteral("Show in Folder"), revealMedia, false}}, 0.7, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.note.id.toStdString() + (c.struck ? " completed" : ""));
        const DashboardCard card = makeCard(item(c.note), true, false);
        EXPECT_EQ(card.leading, c.leading);
        EXPECT_EQ(card.leadingAction, c.leadingAction);
        EXPECT_EQ(card.pills, c.pills);
        EXPECT_EQ(card.restingControlsOpacity, c.restingOpacity);
        EXPECT_EQ(card.struckThrough, c.struck);
    }
}

TEST(DashboardItemCardTest, FactsLineNamesKindPinContextAndDomain)
{
    NoteRecord pinnedLink = link(std::nullopt, QStringLiteral("example.com"), std::nullopt);
    pinnedLink.pinned = true;
    const ContextRecord owner = context("C", "project", "my-app");

    const DashboardCard shown = makeCard(item(pinnedLink, owner), true, true);
    EXPECT_EQ(shown.kindWord, QStringLiteral("Link"));
    EXPECT_TRUE(shown.pinned);
    EXPECT_EQ(shown.contextTitle, QStringLiteral("My App")) << "the title's display form";
    EXPECT_EQ(shown.domain, QStringLiteral("example.com"));
    EXPECT_EQ(shown.primaryText, QStringLiteral("example.com")) << "the domain is both main line and fact";
    EXPECT_TRUE(shown.isSelected);

    EXPECT_FALSE(makeCard(item(pinnedLink, owner), false, false).contextTitle) << "the context page leaves it out";
    EXPECT_FALSE(makeCard(item(pinnedLink), true, false).contextTitle) << "no context found, none named";
    NoteRecord noteWithDomain = note("N");
    noteWithDomain.domain = QStringLiteral("example.com");
    EXPECT_FALSE(makeCard(item(noteWithDomain), true, false).domain) << "only links show a domain";
    EXPECT_EQ(makeCard(item(note("M", NoteType::media)), true, false).kindWord, QStringLiteral("Media"));
}

TEST(DashboardItemCardTest, ALinkOnItsOwnWebsiteNamesTheWebsiteOnce)
{
    const NoteRecord github = link(QStringLiteral("Pull requests"), QStringLiteral("github.com"), std::nullopt);
    const DashboardCard card = makeCard(item(github, context("W", "domain", "github.com")), true, false);
    EXPECT_EQ(card.domain, QStringLiteral("github.com"));
    EXPECT_FALSE(card.contextTitle) << "\"Github.com github.com\" said the website twice";
    EXPECT_EQ(makeCard(item(github, context("C", "project", "my-app")), true, false).contextTitle,
              QStringLiteral("My App"));
}

TEST(DashboardItemCardTest, EveryActionHasAKeyAndTheKeyFindsItsAction)
{
    const ContextRecord owner = context("C");
    const struct {
        NoteRecord note;
        DashboardItemAction action;
        QKeySequence key;
    } cases[] = {
        {note("N"), DashboardItemAction::select, QKeySequence(Qt::Key_Return)},
        {note("N"), copyText, QKeySequence(Qt::CTRL | Qt::Key_C)},
        {note("T", NoteType::task), toggleTask, QKeySequence(Qt::Key_Space)},
        {note("L", NoteType::link), openLink, QKeySequence(Qt::Key_Return)},
        {note("L", NoteType::link), DashboardItemAction::select, QKeySequence(Qt::Key_F2)},
        {note("L", NoteType::link), copyLink, QKeySequence(Qt::CTRL | Qt::Key_C)},
        {note("M", NoteType::media), copyMedia, QKeySequence(Qt::CTRL | Qt::Key_C)},
        {note("M", NoteType::media), revealMedia, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R)},
        {note("N"), togglePin, QKeySequence(Qt::CTRL | Qt::Key_P)},
        {note("N"), archive, QKeySequence(Qt::Key_Delete)},
        {note("N"), copyContextKey, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key.toString().toStdString() + " on " + rawValue(c.note.type).toStdString());
        EXPECT_EQ(keyForAction(item(c.note, owner), c.action), c.key);
        EXPECT_EQ(actionForKey(item(c.note, owner), c.key[0]), c.action);
    }
    // Every entry of every menu names a key.
    for (const NoteType type : {NoteType::note, NoteType::task, NoteType::link, NoteType::media}) {
        for (const DashboardMenuEntry &entry : menuActions(item(note("X", type), owner), true)) {
            if (entry.action) {
                EXPECT_TRUE(keyForAction(item(note("X", type), owner), *entry.action)) << entry.title.toStdString();
            }
        }
    }
    EXPECT_EQ(actionForKey(item(note("N"), owner), QKeyCombination(Qt::KeypadModifier, Qt::Key_Enter)),
              DashboardItemAction::select);
    EXPECT_FALSE(actionForKey(item(note("N"), owner), QKeyCombination(Qt::Key_Space))) << "a note has no check";
    EXPECT_FALSE(actionForKey(item(note("T", NoteType::task), owner), QKeyCombination(Qt::CTRL, Qt::Key_C)))
        << "a task's menu has no copy";
    EXPECT_FALSE(actionForKey(item(note("N")), QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_C)))
        << "no context, no context key";
}

TEST(DashboardItemCardTest, MenuEntriesByKindPinStateAndDeveloperMode)
{
    NoteRecord pinnedNote = note("N");
    pinnedNote.pinned = true;
    NoteRecord doneTask = note("T", NoteType::task);
    doneTask.completed = true;
    const struct {
        NoteRecord note;
        QStringList entries;
    } cases[] = {
        {note("N"), words({"Edit", "Copy Note", "Pin", "---", "Archive"})},
        {pinnedNote, words({"Edit", "Copy Note", "Unpin", "---", "Archive"})},
        {note("T", NoteType::task), words({"Complete", "Pin", "---", "Archive"})},
        {doneTask, words({"Mark Open", "Pin", "---", "Archive"})},
        {note("L", NoteType::link), words({"Open", "Copy Link", "Edit", "Pin", "---", "Archive"})},
        {note("M", NoteType::media), words({"Edit Caption", "Copy Image", "Reveal in Finder", "Pin", "---", "Archive"})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entries.join(QLatin1Char(',')).toStdString());
        EXPECT_EQ(titles(menuActions(item(c.note, context("C")), false)), c.entries);
        EXPECT_EQ(titles(menuActions(item(c.note), true)), c.entries) << "no context, no context key";
        EXPECT_EQ(titles(menuActions(item(c.note, context("C")), true)), c.entries + words({"---", "Copy Context Key"}));
    }
    const std::vector<DashboardMenuEntry> entries = menuActions(item(note("T", NoteType::task)), false);
    EXPECT_EQ(entries.front().action, toggleTask);
    EXPECT_EQ(entries[1].action, togglePin);
    EXPECT_EQ(entries.back().action, archive);
}
