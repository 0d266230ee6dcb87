#include "DashboardFixtures.h"
#include "dashboard/DashboardContextPage.h"
#include "dashboard/DashboardDataLoader.h"
#include "store/RowId.h"
#include "support/SearchIndexFixtures.h"
#include "support/TemporaryStore.h"

#include <gtest/gtest.h>

#include <random>

using namespace tallowmark;

namespace {

// Words of many scripts: cases that fold alike and apart, a capital I with a dot, a final sigma,
// letters newer than SQLite's tables of cases (Georgian Mtavruli, Cherokee), a Kelvin sign, letters
// beyond the first plane, combining marks, emoji, and the LIKE wildcards.
const QStringList vocabulary{
    QStringLiteral("zephyr"),     QStringLiteral("Quartz"),      QStringLiteral("marmalade"), QStringLiteral("KIWI"),
    QStringLiteral("meeting"),    QStringLiteral("Review"),      QStringLiteral("deploy"),    QStringLiteral("50%"),
    QStringLiteral("a_b"),        QStringLiteral("C++"),         QStringLiteral("ok"),        QStringLiteral("Straße"),
    QStringLiteral("GRÖSSE"),     QStringLiteral("über"),        QStringLiteral("İstanbul"),  QStringLiteral("IĞDIR"),
    QStringLiteral("ılık"),       QStringLiteral("Işık"),        QStringLiteral("ΣΟΦΊΑ"),     QStringLiteral("σοφία"),
    QStringLiteral("ΟΔΟΣ"),       QStringLiteral("Привет"),      QStringLiteral("МОСКВА"),    QStringLiteral("ᲗᲑᲘᲚᲘᲡᲘ"),
    QStringLiteral("თბილისი"),    QStringLiteral("ᎣᏏᏲ"),         QStringLiteral("ꭰꭱꭲ"),       QStringLiteral("\u212Aelvin"),
    QStringLiteral("𐐀𐐨𐐩"),       QStringLiteral("e\u0301cole"), QStringLiteral("école"),     QStringLiteral("😀🎉"),
    QStringLiteral("Երևան"),      QStringLiteral("ǅemal"),       QStringLiteral("tab\there"), QStringLiteral("x\"quote"),
};

// A store of many kinds of rows, ties in their order included, and the searches of the dashboard and
// the card over it, each against the scan that answered them before the index.
class DashboardSearchTest : public testing::Test {
protected:
    DashboardSearchTest()
        : m_loader(*m_store.contexts, *m_store.notes, *m_store.attachments)
    {
        fill();
        m_contexts = m_store.contexts->listContexts();
        readWhole();
    }

    void readWhole()
    {
        m_whole.clear();
        m_images.clear();
        for (const NoteRecord &note : m_store.all<NoteRecord>("SELECT * FROM notes"))
            m_whole.insert(note.id, note);
        for (const AttachmentRecord &image : m_store.all<AttachmentRecord>("SELECT * FROM attachments"))
            m_images.insert(image.noteId, image);
    }

    // Rows the index holds written anew or removed, as the windows' edits and deletions do.
    void rewriteSome()
    {
        const QStringList ids = m_whole.keys();
        m_store.manager->queue()->write([&](DatabaseConnection &db) {
            for (int i = 0; i < 40; ++i) {
                const QString id = ids.at(pick(ids.size()));
                if (chance(20))
                    db.execute("DELETE FROM notes WHERE id = ?", {id});
                else
                    db.execute("UPDATE notes SET content = ?, title = ? WHERE id = ?",
                               {words(6), chance(30) ? DatabaseArgument(words(2)) : DatabaseArgument(), id});
                db.execute("UPDATE attachments SET file_path = ? WHERE note_id = ?",
                           {QStringLiteral("/home/u/TallowMark/Attachments/%1-r%2.png").arg(word()).arg(i), id});
            }
        });
        readWhole();
    }

    QString word() { return vocabulary.at(pick(vocabulary.size())); }
    qsizetype pick(qsizetype count) { return std::uniform_int_distribution<qsizetype>(0, count - 1)(m_random); }
    bool chance(int percent) { return pick(100) < percent; }
    QString words(int most)
    {
        QStringList picked;
        for (qsizetype count = 1 + pick(most); count > 0; --count)
            picked.append(chance(20) ? word().toUpper() : word());
        return picked.join(QLatin1Char(' '));
    }

    void fill()
    {
        const QDateTime base = m_store.clock.now().addDays(-30);
        m_store.manager->queue()->write([&](DatabaseConnection &db) {
            for (int c = 0; c < 8; ++c) {
                const QDateTime at = base.addSecs(c);
                const ContextRecord context{newRowId(),      QStringLiteral("app"), QStringLiteral("app:c%1").arg(c),
                                            words(3),        chance(50) ? std::optional(words(2)) : std::nullopt,
                                            std::nullopt,    QStringLiteral("com.example.c%1").arg(c),
                                            chance(70) ? std::optional(words(2)) : std::nullopt,
                                            at,              at,
                                            at};
                db.insert(context);
                m_contextIds.append(context.id);
            }
            static const NoteType kinds[] = {NoteType::note, NoteType::task, NoteType::link, NoteType::media};
            for (int i = 0; i < 600; ++i) {
                const NoteType kind = kinds[pick(4)];
                // Few distinct times: many rows share a place in the lists' order.
                const QDateTime updated = base.addSecs(60 * pick(200));
                QString content = kind == NoteType::media && chance(50) ? QString() : words(6);
                // Longer than a list reads: its match lies past what is listed.
                if (chance(2))
                    content = QString(NoteRecord::listedContentLength + 50, QLatin1Char('-')) + words(2);
                const bool isLink = kind == NoteType::link;
                const NoteRecord note{newRowId(),
                                      m_contextIds.at(pick(m_contextIds.size())),
                                      std::nullopt,
                                      kind,
                                      chance(15) ? std::optional(words(2)) : std::nullopt,
                                      content,
                                      QStringLiteral("plain"),
                                      isLink ? std::optional(QStringLiteral("https://%1.example/%2").arg(word(), word())) : std::nullopt,
                                      isLink ? std::optional(word() + QStringLiteral(".example")) : std::nullopt,
                                      isLink && chance(70) ? std::optional(words(3)) : std::nullopt,
                                      std::nullopt,
                                      chance(5),
                                      kind == NoteType::task && chance(30),
                                      chance(10) ? std::optional(updated) : std::nullopt,
                                      updated.addSecs(-60 * pick(2)),
                                      updated};
                db.insert(note);
                if (kind == NoteType::media && chance(80))
                    db.insert(AttachmentRecord{newRowId(), note.id, note.contextId,
                                               QStringLiteral("/home/u/TallowMark/Attachments/%1-%2.png").arg(word()).arg(i),
                                               std::nullopt, QStringLiteral("image/png"), 1, 1, 1, updated, updated});
            }
        });
    }

    // A query as a user types it: part of what some row holds (across its texts too), in another case,
    // a word, a letter or two, or nothing stored.
    QString query()
    {
        switch (pick(6)) {
        case 0:
        case 1: {
            const std::vector<NoteRecord> rows = m_loader.listRows(DashboardSidebarSelection::allNotes(), 1, pick(540));
            if (rows.empty())
                return word();
            const NoteRecord whole = m_whole.value(rows.front().id);
            const QString text = (whole.title.value_or(QString()) + QLatin1Char(' ') + whole.content + QLatin1Char(' ')
                                  + whole.url.value_or(QString()) + QLatin1Char(' ') + whole.linkTitle.value_or(QString()));
            const qsizetype start = pick(text.size());
            QString part = text.mid(start, 1 + pick(14));
            return chance(30) ? part.toUpper() : part;
        }
        case 2: return chance(40) ? word().toLower() : word();
        case 3: return word().left(1 + pick(2));
        case 4: return word() + QLatin1Char(' ') + word();
        default: return QStringLiteral("  nothing%1stored ").arg(pick(1000));
        }
    }

    // The rows of a list that match, as the dashboard read them before the index: every row of the
    // list, a thousand at a time, each with its image and context, tested whole.
    QStringList scanned(const DashboardSidebarSelection &list, const QString &search)
    {
        QStringList kept;
        for (qint64 offset = 0;; offset += DashboardDataLoader::itemLimit) {
            const std::vector<NoteRecord> rows = m_loader.listRows(list, DashboardDataLoader::itemLimit, offset);
            for (const NoteRecord &row : rows) {
                DashboardItem item{m_whole.value(row.id), std::nullopt, std::nullopt};
                for (const ContextRecord &context : m_contexts) {
                    if (context.id == row.contextId)
                        item.context = context;
                }
                if (m_images.contains(row.id))
                    item.attachment = m_images.value(row.id);
                if (list.isContext() ? DashboardContextPage::matchesSearch(item.note, search) : itemMatches(item, search))
                    kept.append(row.id);
            }
            if (std::ssize(rows) < DashboardDataLoader::itemLimit)
                return kept;
        }
    }

    QStringList found(const DashboardSidebarSelection &list, const QString &search)
    {
        QStringList ids;
        for (const NoteRecord &row : m_loader.matchingRows(list, 100'000, search, m_contexts))
            ids.append(row.id);
        return ids;
    }

    // The card's search as its statement reads it, without the index.
    QStringList cardScanned(const QString &contextId, const QString &query)
    {
        const QString pattern = QLatin1Char('%') + query.trimmed() + QLatin1Char('%');
        return m_store.manager->queue()->read([&](DatabaseConnection &db) {
            QStringList ids;
            for (const NoteRecord &row : db.fetchAll<NoteRecord>(
                     "SELECT * FROM notes\nWHERE context_id = ? AND archived_at IS NULL\n"
                     "AND (content LIKE ? OR title LIKE ? OR url LIKE ? OR domain LIKE ? OR link_title LIKE ?)\n"
                     "ORDER BY pinned DESC, completed ASC, updated_at DESC, created_at DESC\nLIMIT 100",
                     {contextId, pattern, pattern, pattern, pattern, pattern}))
                ids.append(row.id);
            return ids;
        });
    }

    QStringList cardFound(const QString &contextId, const QString &query)
    {
        QStringList ids;
        for (const NoteRecord &row : m_store.notes->searchNotes(contextId, query))
            ids.append(row.id);
        return ids;
    }

    bool narrowed(const QString &search)
    {
        ItemSearch candidates = m_store.notes->searchItems({}, search, {true, true});
        candidates.next();
        return candidates.isNarrowed();
    }

    std::mt19937 m_random{20240611};
    TemporaryStore m_store;
    DashboardDataLoader m_loader;
    QStringList m_contextIds;
    std::vector<ContextRecord> m_contexts;
    // Every item whole and every image, by item, as the store holds them.
    QHash<QString, NoteRecord> m_whole;
    QHash<QString, AttachmentRecord> m_images;
};

} // namespace

TEST_F(DashboardSearchTest, EverySearchFindsWhatTheScanFoundInItsOrderWhileTheIndexIsBuiltAndAfter)
{
    const DashboardSidebarSelection utilityPages[] = {DashboardSidebarSelection::allNotes(), DashboardSidebarSelection::tasks(),
                                                      DashboardSidebarSelection::links(), DashboardSidebarSelection::media()};
    DatabaseQueue &queue = *m_store.manager->queue();
    // The first queries meet a store whose rows the index has not taken in yet.
    makeSearchIndexAnew(queue);
    int narrowedSearches = 0;
    for (int number = 0; number < 1000; ++number) {
        if (number == 100 || number == 600)
            foldSearchIndex(queue);
        // Then rows the index holds change: the searches meet them waiting for a step, and taken in.
        if (number == 300 || number == 500)
            rewriteSome();
        const QString typed = query();
        const QString search = typed.trimmed();
        SCOPED_TRACE(QStringLiteral("query %1: \"%2\"").arg(number).arg(typed).toStdString());
        if (search.isEmpty())
            continue;
        const DashboardSidebarSelection &page = utilityPages[number % 4];
        EXPECT_EQ(found(page, search), scanned(page, search));
        const QString contextId = m_contextIds.at(pick(m_contextIds.size()));
        EXPECT_EQ(found(DashboardSidebarSelection::context(contextId), search),
                  scanned(DashboardSidebarSelection::context(contextId), search));
        EXPECT_EQ(cardFound(contextId, typed), cardScanned(contextId, typed));
        if (number % 5 == 0)
            narrowedSearches += narrowed(search) ? 1 : 0;
        if (HasFailure())
            break;
    }
    // Both ways were taken: the index's, and the walk of short queries and of the unbuilt index.
    EXPECT_GT(narrowedSearches, 60);
    EXPECT_LT(narrowedSearches, 180);
}
