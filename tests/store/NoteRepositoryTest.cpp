#include "core/UtcDateTime.h"
#include "store/MemoryChangeNotifier.h"
#include "store/RowId.h"
#include "store/TallowMarkDatabaseError.h"
#include "store/TallowMarkDiagnostics.h"
#include "support/InMemoryUserDefaults.h"
#include "support/RecordingSystemLog.h"
#include "support/SqliteMemory.h"
#include "support/TemporaryStore.h"

#include <QFile>
#include <QSignalSpy>

#include <SQLiteCpp/Exception.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <random>

using namespace tallowmark;

namespace {

class NoteRepositoryTest : public testing::Test {
protected:
    NoteRepositoryTest()
    {
        m_defaults.installAsStandard();
        TallowMarkDiagnostics::developerModeEnabledKey.write(m_defaults, true);
        m_context = m_store.makeContext(QStringLiteral("app:a")).id;
        m_other = m_store.makeContext(QStringLiteral("app:b")).id;
    }

    // Creates an item a millisecond after the previous one and shapes it as asked.
    NoteRecord item(const char *content, NoteType type = NoteType::note, bool pinned = false, bool completed = false,
                    bool archived = false, const QString &context = {})
    {
        m_store.clock.advance(1);
        const NoteRecord record = m_store.notes->createNote(context.isEmpty() ? m_context : context,
                                                            QString::fromLatin1(content), type);
        if (pinned)
            m_store.notes->pinNote(record.id, true);
        if (completed)
            m_store.notes->completeTask(record.id, true);
        if (archived)
            m_store.notes->archiveNote(record.id);
        return record;
    }

    static QStringList contents(const std::vector<NoteRecord> &records)
    {
        QStringList list;
        for (const NoteRecord &record : records)
            list.append(record.content);
        return list;
    }

    InMemoryUserDefaults m_defaults;
    TemporaryStore m_store;
    RecordingSystemLog m_log;
    QString m_context;
    QString m_other;
};

} // namespace

TEST_F(NoteRepositoryTest, CreatedItemsHoldTrimmedContentAndTheirDefaults)
{
    m_store.clock.advance(1);
    const NoteRecord note = m_store.notes->createNote(m_context, QStringLiteral("  \tBuy milk\n"), NoteType::task);
    EXPECT_EQ(note.content, QStringLiteral("Buy milk"));
    EXPECT_EQ(note.type, NoteType::task);
    EXPECT_EQ(note.format, QStringLiteral("plain"));
    EXPECT_EQ(note.createdAt, m_store.clock.now());
    EXPECT_EQ(note.updatedAt, note.createdAt);
    EXPECT_FALSE(note.pinned || note.completed || note.archivedAt || note.projectId || note.title || note.url);
    EXPECT_EQ(m_store.notes->getAllNotesForContext(m_context), std::vector<NoteRecord>{note});
    EXPECT_EQ(m_log.standardOutput().last(), QStringLiteral("[TallowMarkNoteRepository] saved item id=") + note.id
                                                 + QStringLiteral(" type=task contextId=") + m_context
                                                 + QStringLiteral(" domain=nil"));

    const NoteRecord link = m_store.notes->createLink(m_context, QStringLiteral(" https://example.com/a "),
                                                      QStringLiteral("https://example.com/a"),
                                                      QStringLiteral("example.com"), QStringLiteral("Example"),
                                                      std::nullopt);
    EXPECT_EQ(link.type, NoteType::link);
    EXPECT_EQ(link.domain, QStringLiteral("example.com"));
    EXPECT_EQ(link.faviconPath, std::nullopt);
    EXPECT_TRUE(m_log.standardOutput().last().endsWith(QStringLiteral(" domain=example.com")));

    EXPECT_EQ(m_store.notes->createMedia(m_context, QStringLiteral("   ")).content, QString());
    EXPECT_EQ(m_store.notes->createNote(m_context, QStringLiteral(" \n"), NoteType::media).content, QString());

    const auto updated = m_store.notes->updateNote(note.id, QStringLiteral("  spaced  "));
    ASSERT_TRUE(updated);
    EXPECT_EQ(updated->content, QStringLiteral("  spaced  ")) << "updates store the text as given";
    EXPECT_EQ(m_store.notes->updateNote(QStringLiteral("missing"), QStringLiteral("x")), std::nullopt);

    const auto withTitle = m_store.notes->updateLinkMetadata(link.id, QStringLiteral("Page"), QStringLiteral("/f.png"));
    ASSERT_TRUE(withTitle);
    EXPECT_EQ(withTitle->linkTitle, QStringLiteral("Page"));
    EXPECT_EQ(withTitle->faviconPath, QStringLiteral("/f.png"));
    EXPECT_EQ(m_store.notes->updateLinkMetadata(link.id, QStringLiteral("Page"), std::nullopt)->faviconPath, std::nullopt);
}

TEST_F(NoteRepositoryTest, BadInputFailsWithItsDescriptionChangesNothingAndPostsNothing)
{
    QSignalSpy posted(&m_store.changes, &MemoryChangeNotifier::tallowMarkMemoryDidChange);
    struct Case {
        const char *name;
        std::function<void()> call;
        std::optional<QString> description; // absent: a database error
    };
    const Case cases[] = {
        {"empty note", [&] { m_store.notes->createNote(m_context, QStringLiteral(" \t\n"), NoteType::note); },
         QStringLiteral("Local storage unavailable. Cannot save an empty item.")},
        {"empty link",
         [&] {
             m_store.notes->createLink(m_context, QString(), QStringLiteral("https://x"), QStringLiteral("x"),
                                       QStringLiteral("x"), std::nullopt);
         },
         QStringLiteral("Local storage unavailable. Cannot save an empty item.")},
        {"a note of only zero-width characters",
         [&] {
             m_store.notes->createNote(m_context, QStringLiteral("\u200B\u200C\u200D\u2060\uFEFF \u00AD\u200E"),
                                       NoteType::note);
         },
         QStringLiteral("Local storage unavailable. Cannot save an empty item.")},
        {"missing context", [&] { m_store.notes->createNote(QStringLiteral("nowhere"), QStringLiteral("x"), NoteType::note); },
         std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            ADD_FAILURE() << "did not throw";
        } catch (const TallowMarkDatabaseError &error) {
            EXPECT_EQ(error.errorDescription(), c.description);
        } catch (const SQLite::Exception &error) {
            EXPECT_FALSE(c.description) << error.what();
        }
    }
    EXPECT_EQ(posted.count(), 0);
    EXPECT_TRUE(m_store.notes->getAllItems(-1).empty());

    UnavailableStore closed;
    QSignalSpy closedPosts(&closed.changes, &MemoryChangeNotifier::tallowMarkMemoryDidChange);
    EXPECT_THROW(closed.notes->createNote(m_context, QStringLiteral("x"), NoteType::note), TallowMarkDatabaseError);
    EXPECT_THROW(closed.notes->pinNote(QStringLiteral("x"), true), TallowMarkDatabaseError);
    try {
        closed.notes->createNote(m_context, QStringLiteral("  "), NoteType::task);
    } catch (const TallowMarkDatabaseError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Cannot save an empty item.")) << "empty text is checked first";
    }
    EXPECT_TRUE(closed.notes->searchNotes(m_context, QStringLiteral("  ")).empty());
    EXPECT_EQ(closedPosts.count(), 0);
}

TEST_F(NoteRepositoryTest, EverySuccessfulItemWritePostsOnceWithTheRepository)
{
    const NoteRecord note = item("n");
    QSignalSpy posted(&m_store.changes, &MemoryChangeNotifier::tallowMarkMemoryDidChange);
    const std::function<void()> writes[] = {
        [&] { m_store.notes->createNote(m_context, QStringLiteral("x"), NoteType::note); },
        [&] { m_store.notes->createMedia(m_context, QString()); },
        [&] {
            m_store.notes->createLink(m_context, QStringLiteral("x"), QStringLiteral("https://x"), QStringLiteral("x"),
                                      QStringLiteral("x"), std::nullopt);
        },
        [&] { m_store.notes->updateNote(note.id, QStringLiteral("y")); },
        [&] { m_store.notes->updateLinkMetadata(note.id, QStringLiteral("t"), std::nullopt); },
        [&] { m_store.notes->pinNote(note.id, true); },
        [&] { m_store.notes->completeTask(note.id, true); },
        [&] { m_store.notes->archiveNote(QStringLiteral("missing")); },
        [&] { m_store.notes->deleteNote(QStringLiteral("missing")); },
    };
    for (const auto &write : writes)
        write();
    EXPECT_EQ(posted.count(), static_cast<int>(std::size(writes)));
    EXPECT_EQ(posted.last().at(0).value<QObject *>(), m_store.notes.get());

    posted.clear();
    m_store.notes->getAllItems(10);
    m_store.notes->searchNotes(m_context, QStringLiteral("x"));
    m_store.contexts->renameContext(m_context, QStringLiteral("New"));
    const NoteRecord media = m_store.notes->createMedia(m_context, QString());
    posted.clear();
    m_store.attachments->createAttachment(media.id, m_context, QStringLiteral("/a.png"), std::nullopt,
                                          QStringLiteral("image/png"), 1, 1, 1);
    EXPECT_EQ(posted.count(), 0) << "reads, contexts and attachments post nothing";
}

TEST_F(NoteRepositoryTest, ListOrders)
{
    // Oldest first; each later item is a millisecond newer.
    item("note old");
    item("note pinned", NoteType::note, true);
    item("task done", NoteType::task, false, true);
    item("task open", NoteType::task);
    item("task pinned", NoteType::task, true);
    item("link", NoteType::link);
    item("link pinned", NoteType::link, true);
    item("note archived", NoteType::note, false, false, true);
    item("task archived", NoteType::task, true, false, true);
    item("note elsewhere", NoteType::note, true, false, false, m_other);
    item("note new");

    struct Case {
        const char *name;
        std::vector<NoteRecord> result;
        QStringList expected;
    };
    const Case cases[] = {
        {"recent notes", m_store.notes->getRecentNotesOnly(m_context, 10),
         {"note new", "note pinned", "note old"}},
        {"recent notes limited", m_store.notes->getRecentNotesOnly(m_context, 2), {"note new", "note pinned"}},
        {"recent notes limit 0", m_store.notes->getRecentNotesOnly(m_context, 0), {}},
        {"recent tasks", m_store.notes->getRecentTasks(m_context, -1), {"task pinned", "task open", "task done"}},
        {"pinned of every kind", m_store.notes->getPinnedNotes(m_context), {"link pinned", "task pinned", "note pinned"}},
        {"open tasks", m_store.notes->getOpenTasks(m_context), {"task pinned", "task open"}},
        {"links", m_store.notes->getLinks(m_context), {"link pinned", "link"}},
        {"links limited", m_store.notes->getLinks(m_context, 1), {"link pinned"}},
        {"all of the context", m_store.notes->getAllNotesForContext(m_context),
         {"link pinned", "task pinned", "note pinned", "note new", "link", "task open", "note old", "task done"}},
        {"all items", m_store.notes->getAllItems(4), {"note elsewhere", "link pinned", "task pinned", "note pinned"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(contents(c.result), c.expected);
    }

    // A pin of a pinned item still moves it to the front of its group.
    const NoteRecord first = m_store.notes->getPinnedNotes(m_context).back();
    m_store.clock.advance(1);
    m_store.notes->pinNote(first.id, true);
    EXPECT_EQ(m_store.notes->getPinnedNotes(m_context).front().id, first.id);
}

// The clock was set back a day after a note was written: the lists hold the items in the order
// their ages show, so a note written now comes before the one "from tomorrow".
TEST_F(NoteRepositoryTest, ListsFollowWhatTheAgesShowAfterTheClockWentBack)
{
    item("written before");
    item("pinned before", NoteType::note, true);
    item("task before", NoteType::task);
    m_store.clock.advance(-23 * 3600 * 1000);
    item("written after the clock went back");
    item("task after", NoteType::task);

    EXPECT_EQ(contents(m_store.notes->getRecentNotesOnly(m_context, 10)),
              (QStringList{"written after the clock went back", "pinned before", "written before"}));
    EXPECT_EQ(contents(m_store.notes->getRecentTasks(m_context, 10)), (QStringList{"task after", "task before"}));
    EXPECT_EQ(contents(m_store.notes->getAllNotesForContext(m_context)),
              (QStringList{"pinned before", "task after", "written after the clock went back", "task before",
                           "written before"}))
        << "pinned items stay first";

    // Ten minutes on, the old note still shows "now" and the new one "10 min. ago": that is the order.
    m_store.clock.advance(10 * 60 * 1000);
    EXPECT_EQ(contents(m_store.notes->getRecentNotesOnly(m_context, 10)).first(), QStringLiteral("pinned before"));
}

TEST_F(NoteRepositoryTest, CountsAndSearch)
{
    item("alpha");
    item("Beta 50% off", NoteType::task);
    item("gamma archived", NoteType::note, false, false, true);
    item("delta", NoteType::note, false, false, false, m_other);
    const QString allArchived = m_store.makeContext(QStringLiteral("app:c")).id;
    item("gone", NoteType::note, false, false, true, allArchived);
    const NoteRecord link = m_store.notes->createLink(m_context, QStringLiteral("read later"),
                                                      QStringLiteral("https://docs.example.org/x"),
                                                      QStringLiteral("docs.example.org"), QStringLiteral("Manual"),
                                                      std::nullopt);

    const QHash<QString, qint64> counts = m_store.notes->getActiveItemCountsByContext();
    EXPECT_EQ(counts, (QHash<QString, qint64>{{m_context, 3}, {m_other, 1}}));

    struct Case {
        const char *query;
        QStringList expected;
    };
    const Case cases[] = {
        {"ALPHA", {"alpha"}},
        {"  beta ", {"Beta 50% off"}},
        {"manual", {"read later"}},
        {"EXAMPLE.ORG", {"read later"}},
        {"gamma", {}},
        {"delta", {}},
        {"%", {"read later", "Beta 50% off", "alpha"}},
        {"5_%", {"Beta 50% off"}},
        {"", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(contents(m_store.notes->searchNotes(m_context, QString::fromLatin1(c.query))), c.expected);
    }
    EXPECT_EQ(link.linkTitle, QStringLiteral("Manual"));
}

TEST_F(NoteRepositoryTest, SearchStopsAtOneHundred)
{
    m_store.manager->queue()->write([&](DatabaseConnection &db) {
        for (int i = 0; i < 130; ++i) {
            db.insert(NoteRecord{newRowId(), m_context, std::nullopt, NoteType::note, std::nullopt,
                                 QStringLiteral("row %1").arg(i), QStringLiteral("plain"), std::nullopt, std::nullopt,
                                 std::nullopt, std::nullopt, false, false, std::nullopt, m_store.clock.now(),
                                 m_store.clock.now()});
        }
    });
    EXPECT_EQ(m_store.notes->searchNotes(m_context, QStringLiteral("row")).size(), 100u);
}

TEST_F(NoteRepositoryTest, DeletingAMediaItemTakesItsAttachmentRowsButNotItsFiles)
{
    const NoteRecord media = m_store.notes->createMedia(m_context, QStringLiteral("caption"));
    m_store.attachments->createAttachment(media.id, m_context, QStringLiteral("/files/a.png"), std::nullopt,
                                          QStringLiteral("image/png"), std::nullopt, std::nullopt, std::nullopt);
    m_store.notes->deleteNote(media.id);
    EXPECT_EQ(m_store.attachments->attachment(media.id), std::nullopt);
    EXPECT_TRUE(m_store.notes->getAllItems(-1).empty());
}

TEST_F(NoteRepositoryTest, WritesCountAsInPlaceAsItemMovesOrNeitherAndMovesChangeTheirContextsCounts)
{
    const NoteRecord note = item("n");
    const NoteRecord other = item("o");
    const NoteRecord media = m_store.notes->createMedia(m_context, QString());
    const ProjectRecord project = m_store.projects->getOrCreateProject(QStringLiteral("Mark"));
    enum Kind { inPlace, move, neither };
    const struct {
        const char *name;
        std::function<void()> write;
        Kind kind;
    } cases[] = {
        {"update", [&] { m_store.notes->updateNote(note.id, QStringLiteral("y")); }, inPlace},
        {"link metadata", [&] { m_store.notes->updateLinkMetadata(note.id, QStringLiteral("t"), std::nullopt); }, inPlace},
        {"pin", [&] { m_store.notes->pinNote(note.id, true); }, inPlace},
        {"complete", [&] { m_store.notes->completeTask(note.id, true); }, inPlace},
        {"rename context", [&] { m_store.contexts->renameContext(m_context, QStringLiteral("New")); }, inPlace},
        {"context seen", [&] { m_store.contexts->updateLastSeen(m_context); }, inPlace},
        {"context icon", [&] { m_store.contexts->updateIconPath(m_context, QStringLiteral("/i.png")); }, inPlace},
        {"context captured", [&] { m_store.makeContext(QStringLiteral("app:c")); }, inPlace},
        {"project", [&] { m_store.projects->getOrCreateProject(QStringLiteral("Tallow")); }, inPlace},
        {"project link", [&] { m_store.projects->linkContextToProject(m_context, project.id); }, inPlace},
        {"image file",
         [&] {
             m_store.attachments->createAttachment(media.id, m_context, QStringLiteral("/a.png"), std::nullopt,
                                                   QStringLiteral("image/png"), 1, 1, 1);
         },
         inPlace},
        {"create", [&] { m_store.notes->createNote(m_other, QStringLiteral("x"), NoteType::note); }, move},
        {"archive", [&] { m_store.notes->archiveNote(other.id); }, move},
        {"archive again", [&] { m_store.notes->archiveNote(other.id); }, neither},
        {"delete", [&] { m_store.notes->deleteNote(note.id); }, neither},
    };
    for (const auto &entry : cases) {
        const NoteRepository::StoreChanges before = m_store.notes->storeChanges();
        entry.write();
        const NoteRepository::StoreChanges after = m_store.notes->storeChanges();
        EXPECT_EQ(after.all - before.all, 1) << entry.name;
        EXPECT_EQ(after.inPlace - before.inPlace, entry.kind == inPlace ? 1 : 0) << entry.name;
        EXPECT_EQ(after.itemMoves - before.itemMoves, entry.kind == move ? 1 : 0) << entry.name;
    }

    // Three items added before the table, one added and one archived in it.
    const qint64 moves = m_store.notes->storeChanges().itemMoves;
    ASSERT_EQ(moves, 5);
    EXPECT_EQ(m_store.notes->countChanges(2, 5), (QHash<QString, qint64>{{m_context, 0}, {m_other, 1}}));
    EXPECT_EQ(m_store.notes->countChanges(5, 5), (QHash<QString, qint64>{}));
    // Only the latest moves are kept.
    for (qint64 i = 0; i < NoteRepository::itemMovesKept; ++i)
        m_store.notes->createNote(m_context, QStringLiteral("more"), NoteType::note);
    EXPECT_FALSE(m_store.notes->countChanges(moves - 1, moves + 1)) << "no longer kept";
    EXPECT_EQ(m_store.notes->countChanges(moves, moves + NoteRepository::itemMovesKept),
              (QHash<QString, qint64>{{m_context, NoteRepository::itemMovesKept}}));
    EXPECT_FALSE(m_store.notes->countChanges(moves, moves + NoteRepository::itemMovesKept + 1)) << "not made yet";
}

namespace {

// The queries a call runs on the store's connection, as their unexpanded texts.
QStringList statementsRunBy(DatabaseQueue &queue, const std::function<void()> &call)
{
    QStringList statements;
    const auto record = [](unsigned, void *context, void *statement, void *) {
        const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(statement)));
        // The access's own transaction and pragma statements are not the call's.
        if (sql.startsWith(QStringLiteral("SELECT")))
            static_cast<QStringList *>(context)->append(sql);
        return 0;
    };
    queue.read([&](DatabaseConnection &db) { sqlite3_trace_v2(db.handle(), SQLITE_TRACE_STMT, record, &statements); });
    call();
    queue.read([](DatabaseConnection &db) { sqlite3_trace_v2(db.handle(), 0, nullptr, nullptr); });
    return statements;
}

// The details of the statement's query plan, one line per step.
QStringList queryPlan(DatabaseQueue &queue, const QString &sql)
{
    return queue.read([&](DatabaseConnection &db) {
        QStringList details;
        sqlite3_stmt *statement = nullptr;
        const QByteArray text = "EXPLAIN QUERY PLAN " + sql.toUtf8();
        if (sqlite3_prepare_v2(db.handle(), text.constData(), -1, &statement, nullptr) != SQLITE_OK)
            return QStringList{QString::fromUtf8(sqlite3_errmsg(db.handle()))};
        while (sqlite3_step(statement) == SQLITE_ROW)
            details.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 3))));
        sqlite3_finalize(statement);
        return details;
    });
}

} // namespace

// The expanded view lists and searches one context on every opening and keystroke: both must read
// that context's rows through its own index, in list order, never walk every active item; a search
// the search index can narrow asks it which rows hold the query.
TEST_F(NoteRepositoryTest, AContextsFullListAndSearchReadTheContextsOwnIndex)
{
    item("alpha");
    DatabaseQueue &queue = *m_store.manager->queue();
    const struct {
        const char *name;
        std::function<void()> call;
    } cases[] = {
        {"getAllNotesForContext", [&] { m_store.notes->getAllNotesForContext(m_context); }},
        {"getAllNotesForContext with a limit", [&] { m_store.notes->getAllNotesForContext(m_context, 40); }},
        {"searchNotes for less than the index knows", [&] { m_store.notes->searchNotes(m_context, QStringLiteral("al")); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList statements = statementsRunBy(queue, c.call);
        ASSERT_EQ(statements.size(), 1);
        const QStringList plan = queryPlan(queue, statements.front());
        EXPECT_EQ(plan, QStringList{QStringLiteral("SEARCH notes USING INDEX idx_notes_context_active_order "
                                                   "(context_id=? AND archived_at=?)")})
            << "no other step: nothing sorted, no other table read";
    }

    QStringList statements = statementsRunBy(queue, [&] { m_store.notes->searchNotes(m_context, QStringLiteral("alp")); });
    // The search's own statement, beside the index's.
    statements.removeIf([](const QString &sql) { return !sql.contains(QStringLiteral("content LIKE ?")); });
    ASSERT_EQ(statements.size(), 1);
    const QStringList plan = queryPlan(queue, statements.front());
    EXPECT_TRUE(std::ranges::any_of(plan, [](const QString &step) { return step.contains(QStringLiteral("tallowmark_item_search")); }))
        << plan.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(std::ranges::any_of(plan, [](const QString &step) { return step.startsWith(QStringLiteral("SCAN notes")); }));
}

TEST_F(NoteRepositoryTest, TheCardsListsReadTheStartOfALongTitleSiteOrPageTitleAndTheDashboardsTheWholeOne)
{
    const auto xs = [](qsizetype count) { return QString(count, QLatin1Char('x')); };
    const QString address = QStringLiteral("https://example.com/needle");
    const struct Case {
        const char *name;
        std::optional<QString> stored;
        std::optional<QString> listed;
    } cases[] = {
        {"none", std::nullopt, std::nullopt},
        {"empty", QString(), QString()},
        {"short", QStringLiteral("A page"), QStringLiteral("A page")},
        {"as long as a list shows", xs(2000), xs(2000)},
        {"a character longer", xs(2001), xs(2000)},
        {"letters of two bytes", QString(3000, QChar(0x00e9)), QString(2000, QChar(0x00e9))},
        {"eight megabytes", xs(8 * 1024 * 1024), xs(2000)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString context = m_store.makeContext(QStringLiteral("app:") + QString::fromLatin1(c.name)).id;
        // As an import stores it: title, site and page title as the package gave them.
        const QDateTime at = m_store.clock.now();
        const NoteRecord link{newRowId(), context,  std::nullopt, NoteType::link, c.stored,     address,
                              QStringLiteral("plain"), address, c.stored,       c.stored,     std::nullopt,
                              false,      false,    std::nullopt, at,             at};
        m_store.manager->queue()->write([&](DatabaseConnection &db) { db.insert(link); });

        std::vector<std::pair<const char *, std::vector<NoteRecord>>> lists;
        const sqlite3_int64 listedHeld = sqliteMemoryHeldWhile([&] {
            lists = {{"links", m_store.notes->getLinks(context, 20)},
                     {"all of the context", m_store.notes->getAllNotesForContext(context)},
                     {"search", m_store.notes->searchNotes(context, QStringLiteral("needle"))}};
        });
        for (const auto &[list, rows] : lists) {
            SCOPED_TRACE(list);
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows.front().id, link.id);
            for (const auto &[field, text] : {std::pair{"title", rows.front().title},
                                              std::pair{"site", rows.front().domain},
                                              std::pair{"page title", rows.front().linkTitle}}) {
                SCOPED_TRACE(field);
                EXPECT_EQ(text.has_value(), c.listed.has_value());
                if (text && c.listed) {
                    EXPECT_TRUE(*text == *c.listed) << text->size();
                }
            }
            EXPECT_TRUE(rows.front().content == address);
            EXPECT_EQ(rows.front().url, address);
        }

        std::optional<NoteRecord> whole;
        const sqlite3_int64 wholeHeld = sqliteMemoryHeldWhile([&] { whole = m_store.notes->note(link.id); });
        ASSERT_TRUE(whole);
        EXPECT_TRUE(*whole == link);
        const std::vector<NoteRecord> everything = m_store.notes->getAllItems(1000);
        const auto found = std::ranges::find(everything, link.id, &NoteRecord::id);
        ASSERT_NE(found, everything.end());
        EXPECT_TRUE(found->title == c.stored && found->domain == c.stored && found->linkTitle == c.stored)
            << "the dashboard searches its rows' titles, sites and page titles itself";

        if (c.stored && c.stored->size() > 1024 * 1024 && sqliteCountsMemory()) {
            EXPECT_GT(wholeHeld, 8 * 1024 * 1024) << "the item is read whole";
            EXPECT_LT(listedHeld, 1024 * 1024) << "the card's lists read no more than the start";
        }
    }
}

TEST_F(NoteRepositoryTest, ListsReadTheStartOfALongTextAndItsLengthAndTheItemReadsWhole)
{
    const QString emoji = QStringLiteral("\U0001F642");
    const QString needle = QStringLiteral(" needle");
    const auto repeated = [](const QString &piece, qsizetype times) {
        QString text;
        text.reserve(piece.size() * times);
        for (qsizetype i = 0; i < times; ++i)
            text += piece;
        return text;
    };
    const auto xs = [](qsizetype count) { return QString(count, QLatin1Char('x')); };
    const struct Case {
        const char *name;
        QString stored;
        QString listed;
        std::optional<qint64> wholeBytes;
    } cases[] = {
        {"short", QStringLiteral("short") + needle, QStringLiteral("short") + needle, std::nullopt},
        {"as long as a list shows", xs(1993) + needle, xs(1993) + needle, std::nullopt},
        {"a character longer", xs(1994) + needle, xs(1994) + QStringLiteral(" needl"), 2001},
        {"as long as an item may be", xs(99'993) + needle, xs(2000), 100'000},
        {"ten megabytes", xs(10 * 1024 * 1024) + needle, xs(2000), 10 * 1024 * 1024 + 7},
        {"letters of two bytes", repeated(QStringLiteral("\u00e9"), 9000) + needle, repeated(QStringLiteral("\u00e9"), 2000),
         18'007},
        {"characters of two UTF-16 units, counted once", repeated(emoji, 1500) + needle, repeated(emoji, 1500) + needle,
         std::nullopt},
        {"characters of two UTF-16 units, cut between them", repeated(emoji, 2500) + needle, repeated(emoji, 2000),
         2500 * 4 + 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString context = m_store.makeContext(QStringLiteral("app:") + QString::fromLatin1(c.name)).id;
        const NoteRecord note = m_store.notes->createNote(context, c.stored, NoteType::note);
        m_store.notes->pinNote(note.id, true);
        for (const auto &[list, rows] :
             {std::pair{"recent", m_store.notes->getRecentNotesOnly(context, 20)},
              std::pair{"pinned", m_store.notes->getPinnedNotes(context)},
              std::pair{"all of the context", m_store.notes->getAllNotesForContext(context)},
              std::pair{"search for text past what is listed", m_store.notes->searchNotes(context, QStringLiteral("needle"))}}) {
            SCOPED_TRACE(list);
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows.front().id, note.id);
            EXPECT_TRUE(rows.front().content == c.listed) << rows.front().content.size();
            EXPECT_EQ(rows.front().wholeContentBytes, c.wholeBytes);
        }
        const std::optional<NoteRecord> whole = m_store.notes->note(note.id);
        ASSERT_TRUE(whole);
        EXPECT_TRUE(whole->content == c.stored);
        EXPECT_FALSE(whole->isShortened());
        const std::vector<NoteRecord> everything = m_store.notes->getAllItems(1000);
        const auto found = std::ranges::find(everything, note.id, &NoteRecord::id);
        ASSERT_NE(found, everything.end());
        EXPECT_TRUE(found->content == c.listed) << "the dashboard's rows are listed as the card's";
        EXPECT_EQ(found->wholeContentBytes, c.wholeBytes);
    }
    EXPECT_FALSE(m_store.notes->note(QStringLiteral("no such id")).has_value());
}

// The card's lists are kept between openings: whatever changed the items in between, by this program or
// another, the next opening lists them as a fresh read does; when nothing did, it reads no rows.
TEST_F(NoteRepositoryTest, TheCardsListsShowEveryChangeMadeSinceTheLastOpeningAndReadNothingWithoutOne)
{
    const NoteRecord note = item("note");
    const NoteRecord task = item("task", NoteType::task);
    m_store.clock.advance(1);
    const NoteRecord link = m_store.notes->createLink(m_context, QStringLiteral("link"), QStringLiteral("https://a.example/"),
                                                      QStringLiteral("a.example"), QStringLiteral("A"), std::nullopt);
    item("older note");
    item("older task", NoteType::task);
    const std::shared_ptr<DatabaseQueue> queue = m_store.manager->requireQueue();
    // Another program's connection to the same file.
    const auto outside = [&](const char *sql, const QString &id) {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(m_store.databasePath()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        sqlite3_stmt *statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_bind_text(statement, 1, id.toUtf8().constData(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(db);
        sqlite3_finalize(statement);
        sqlite3_close(db);
    };
    // The dashboard's own repository on the same store.
    NoteRepository dashboard(*m_store.manager, m_store.changes, m_store.clock);
    const ResolvedContext opened = TemporaryStore::resolved(QStringLiteral("app:a"), QStringLiteral("A"));
    const struct {
        const char *name;
        std::function<void()> change;
        bool readsAgain;
    } cases[] = {
        {"nothing", [] {}, false},
        {"the context's opening recorded", [&] { m_store.contexts->recordOpening(opened, newRowId(), nullptr); }, false},
        {"the clock moved on", [&] { m_store.clock.advance(90 * 1000); }, false},
        {"a note written", [&] { item("new note"); }, true},
        {"a task written", [&] { item("new task", NoteType::task); }, true},
        {"a note edited", [&] { m_store.notes->updateNote(note.id, QStringLiteral("edited")); }, true},
        {"a link's title fetched",
         [&] { m_store.notes->updateLinkMetadata(link.id, QStringLiteral("Fetched"), QStringLiteral("/f.png")); }, true},
        {"a link pinned", [&] { m_store.notes->pinNote(link.id, true); }, true},
        {"a task done", [&] { m_store.notes->completeTask(task.id, true); }, true},
        {"pinned on the dashboard", [&] { dashboard.pinNote(note.id, true); }, true},
        {"a task archived on the dashboard", [&] { dashboard.archiveNote(task.id); }, true},
        {"a note deleted", [&] { m_store.notes->deleteNote(note.id); }, true},
        {"written through the queue itself",
         [&] {
             queue->write([&](DatabaseConnection &db) {
                 db.execute("UPDATE notes SET content = 'queued' WHERE id = ?", {link.id});
             });
         },
         true},
        {"a write that failed",
         [&] {
             EXPECT_ANY_THROW(queue->write([&](DatabaseConnection &db) {
                 db.execute("UPDATE notes SET content = 'rolled back' WHERE id = ?", {link.id});
                 throw std::runtime_error("failed");
             }));
         },
         true},
        {"edited by another program", [&] { outside("UPDATE notes SET content = 'outside' WHERE id = ?", link.id); }, true},
        {"archived by another program",
         [&] { outside("UPDATE notes SET archived_at = '2001-01-01 00:00:00.000' WHERE id = ?", link.id); }, true},
        {"added by another program",
         [&] {
             outside("INSERT INTO notes (id, context_id, type, content, format, pinned, completed, created_at, updated_at) "
                     "SELECT 'outside-item', ?, 'task', 'from outside', 'plain', 0, 0, "
                     "'2999-01-01 00:00:00.000', '2999-01-01 00:00:00.000'",
                     m_context);
         },
         true},
    };
    const auto lists = [&](NoteRepository &notes) {
        return std::vector<std::vector<NoteRecord>>{notes.getRecentNotesOnly(m_context, 20),
                                                    notes.getRecentTasks(m_context, 20), notes.getLinks(m_context, 20)};
    };
    const auto readsOfNotes = [](const QStringList &statements) {
        return statements.filter(QStringLiteral("FROM notes")).size();
    };
    for (const auto &entry : cases) {
        lists(*m_store.notes);
        entry.change();
        std::vector<std::vector<NoteRecord>> shown;
        const QStringList statements = statementsRunBy(*queue, [&] { shown = lists(*m_store.notes); });
        // A repository that has kept nothing reads them anew.
        NoteRepository fresh(*m_store.manager, m_store.changes, m_store.clock);
        const std::vector<std::vector<NoteRecord>> expected = lists(fresh);
        const auto described = [](const std::vector<std::vector<NoteRecord>> &shownLists) {
            QStringList described;
            for (const std::vector<NoteRecord> &list : shownLists)
                described.append(contents(list).join(QLatin1Char(',')));
            return described.join(QLatin1String(" | ")).toStdString();
        };
        EXPECT_TRUE(shown == expected) << entry.name << ": " << described(shown) << " against " << described(expected);
        EXPECT_EQ(readsOfNotes(statements), entry.readsAgain ? 3 : 0) << entry.name;
    }
    m_store.clock.advance(5000);
    EXPECT_EQ(contents(m_store.notes->getRecentTasks(m_context, 20)).first(), QStringLiteral("from outside"));
}

// The order as seen, against the rule written out as one comparison of two items: every mix of groups,
// of dates in the past, within the same second as now and after now, and of ties the store's order keeps.
TEST(NoteRepositoryOrder, ListsAreOrderedAsTheirAgesShowWithinTheirGroupsKeepingTheStoresOrderOfTies)
{
    const QDateTime now = utcFromMSecsSinceEpoch(1'700'000'000'500);
    const qint64 offsets[] = {-3'600'000, -61'000, -1'400, -999, -500, 0, 1, 400, 999, 1'000, 86'400'000};
    using Groups = NoteRepository::OrderGroups;
    const auto expected = [&](std::vector<NoteRecord> items, Groups groups) {
        const auto group = [groups](const NoteRecord &item) {
            return ((int(groups) & int(Groups::pinnedFirst)) && !item.pinned ? 2 : 0)
                   + ((int(groups) & int(Groups::openFirst)) && item.completed ? 1 : 0);
        };
        const auto shownAge = [&](const QDateTime &date) { return std::max<qint64>(date.secsTo(now), 0); };
        std::stable_sort(items.begin(), items.end(), [&](const NoteRecord &a, const NoteRecord &b) {
            if (group(a) != group(b))
                return group(a) < group(b);
            if (shownAge(a.updatedAt) != shownAge(b.updatedAt))
                return shownAge(a.updatedAt) < shownAge(b.updatedAt);
            return a.updatedAt <= now && b.updatedAt > now;
        });
        return items;
    };
    std::mt19937 random(51);
    for (const Groups groups : {Groups::none, Groups::pinnedFirst, Groups::openFirst, Groups::pinnedThenOpen}) {
        for (int round = 0; round < 200; ++round) {
            std::vector<NoteRecord> items(random() % 24);
            for (std::size_t i = 0; i < items.size(); ++i) {
                items[i].id = QString::number(i);
                items[i].pinned = random() % 3 == 0;
                items[i].completed = random() % 3 == 0;
                items[i].updatedAt = now.addMSecs(offsets[random() % std::size(offsets)]);
            }
            // Half the rounds in the store's own order (newest first), half in any order.
            if (round % 2 == 0)
                std::stable_sort(items.begin(), items.end(),
                                 [](const NoteRecord &a, const NoteRecord &b) { return a.updatedAt > b.updatedAt; });
            std::vector<NoteRecord> ordered = items;
            NoteRepository::orderAsSeen(ordered, now, groups);
            ASSERT_EQ(ordered, expected(items, groups)) << "groups " << int(groups) << " round " << round;
        }
    }
}
