#include "store/NoteSearchIndex.h"
#include "store/RowId.h"
#include "store/SearchPieces.h"
#include "support/SearchIndexFixtures.h"
#include "support/TemporaryStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

using namespace tallowmark;

namespace {

class SearchIndexTest : public testing::Test {
protected:
    SearchIndexTest() { m_context = m_store.makeContext(QStringLiteral("app:a")).id; }

    DatabaseQueue &queue() { return *m_store.manager->queue(); }

    // The items the index names for a piece (those waiting for a step included), and the items whose
    // image path it names.
    std::set<QString> itemsNamed(const QString &piece, bool imagePaths = false)
    {
        return queue().read([&](DatabaseConnection &db) {
            const std::optional<NoteSearchIndex::Holding> holding = imagePaths
                ? NoteSearchIndex::imageItemsHolding(db, piece, 1'000'000)
                : NoteSearchIndex::itemsHolding(db, piece, 1'000'000);
            std::set<QString> ids;
            if (!holding) {
                ADD_FAILURE() << "no index";
                return ids;
            }
            db.forEachRow("SELECT id FROM notes WHERE rowid IN (" + holding->rowids + ")", holding->arguments,
                          [&](const DatabaseRow &row) {
                              ids.insert(row.text(0));
                              return true;
                          });
            return ids;
        });
    }
    std::set<QString> imageItemsNamed(const QString &piece) { return itemsNamed(piece, true); }
    qint64 waiting() { return queue().read([](DatabaseConnection &db) { return NoteSearchIndex::waiting(db, 1'000'000); }); }

    // SQLite's own check of the index: a removal of what was never added shows here.
    void expectIndexWhole()
    {
        EXPECT_NO_THROW(queue().write([](DatabaseConnection &db) {
            db.execute("INSERT INTO tallowmark_item_search (tallowmark_item_search) VALUES ('integrity-check')");
            db.execute("INSERT INTO tallowmark_image_search (tallowmark_image_search) VALUES ('integrity-check')");
        }));
    }

    NoteRecord link(const QString &content, const QString &title)
    {
        return m_store.notes->createLink(m_context, content, QStringLiteral("https://example.com/a"),
                                         QStringLiteral("example.com"), title, std::nullopt);
    }

    TemporaryStore m_store;
    QString m_context;
};

} // namespace

TEST_F(SearchIndexTest, ThisSqliteHasTheTrigramIndexAndAFreshStoreHasItWhole)
{
    ASSERT_TRUE(NoteSearchIndex::unsafeCharacters().has_value()) << "FTS5 with its trigram tokenizer";
    EXPECT_EQ(waiting(), 0);
    // The capital I with a dot is indexed as its lower case, so a lower-case "i" can be looked for.
    EXPECT_FALSE(NoteSearchIndex::unsafeCharacters()->contains(U'i'));
}

TEST_F(SearchIndexTest, EveryWriteOfAnItemOrAnImageKeepsTheIndexInStep)
{
    NoteRecord note = m_store.notes->createNote(m_context, QStringLiteral("the zephyr quartz"), NoteType::note);
    const NoteRecord turkish = m_store.notes->createNote(m_context, QStringLiteral("İSTANBUL notes"), NoteType::note);
    const NoteRecord page = link(QStringLiteral("a page"), QStringLiteral("Marmalade Recipes"));
    const NoteRecord media = m_store.notes->createMedia(m_context, QString());
    AttachmentRecord image{newRowId(), media.id, m_context, QStringLiteral("/data/Attachments/sunset-photo.png"),
                           std::nullopt, QStringLiteral("image/png"), 1, 1, 1, m_store.clock.now(), m_store.clock.now()};
    m_store.insert(image);
    const ContextRecord other = m_store.makeContext(QStringLiteral("app:other"));
    const NoteRecord elsewhere = m_store.notes->createNote(other.id, QStringLiteral("walnut bread"), NoteType::note);

    const struct Step {
        const char *name;
        std::function<void()> write;
        const char *piece;
        std::set<QString> items;
        std::set<QString> imageItems;
    } steps[] = {
        {"a new item", [] {}, "zephyr", {note.id}, {}},
        {"its case folded", [] {}, "QUARTZ", {note.id}, {}},
        {"a capital I with a dot, found by its lower case", [] {}, "i\u0307stanbul", {turkish.id}, {}},
        {"a page title", [] {}, "marmalade", {page.id}, {}},
        {"an image's path", [] {}, "sunset", {}, {media.id}},
        {"an edited text: the old words go", [&] { m_store.notes->updateNote(note.id, QStringLiteral("plain toast")); },
         "zephyr", {}, {}},
        {"an edited text: the new words come", [] {}, "toast", {note.id}, {}},
        {"a page title found later",
         [&] { m_store.notes->updateLinkMetadata(page.id, QStringLiteral("Quince Jam"), std::nullopt); }, "quince",
         {page.id}, {}},
        {"an archived item stays (its lists leave it out)", [&] { m_store.notes->archiveNote(note.id); }, "toast",
         {note.id}, {}},
        {"a deleted item goes, its image too", [&] { m_store.notes->deleteNote(media.id); }, "sunset", {}, {}},
        {"another context's item", [] {}, "walnut", {elsewhere.id}, {}},
        {"a deleted context's items go",
         [&] { m_store.manager->queue()->write([&](DatabaseConnection &db) { db.execute("DELETE FROM contexts WHERE id = ?", {other.id}); }); },
         "walnut", {}, {}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.write();
        const QString piece = QString::fromUtf8(step.piece).toLower();
        // Before its step a written row is named whatever it holds: none is missed.
        EXPECT_TRUE(std::ranges::includes(itemsNamed(piece), step.items));
        EXPECT_TRUE(std::ranges::includes(imageItemsNamed(piece), step.imageItems));
        foldSearchIndex(queue());
        EXPECT_EQ(waiting(), 0);
        EXPECT_EQ(itemsNamed(piece), step.items);
        EXPECT_EQ(imageItemsNamed(piece), step.imageItems);
    }
    expectIndexWhole();
}

// A store made before the index gets it by steps on a worker, while the program writes on: each row
// ends up indexed once, as it stands at the end, whatever was written to it meanwhile.
TEST_F(SearchIndexTest, TheStepsIndexEveryEarlierRowOnceWhateverIsWrittenMeanwhile)
{
    std::vector<NoteRecord> notes;
    for (int i = 0; i < 30; ++i)
        notes.push_back(
            m_store.notes->createNote(m_context, QStringLiteral("word%1 common").arg(i, 3, 10, QLatin1Char('0')), NoteType::note));
    const NoteRecord media = m_store.notes->createMedia(m_context, QString());
    m_store.insert(AttachmentRecord{newRowId(), media.id, m_context, QStringLiteral("/data/Attachments/early-image.png"),
                                    std::nullopt, QStringLiteral("image/png"), 1, 1, 1, m_store.clock.now(),
                                    m_store.clock.now()});
    makeSearchIndexAnew(queue());
    ASSERT_EQ(waiting(), 32);

    ASSERT_TRUE(queue().write([](DatabaseConnection &db) { return NoteSearchIndex::foldStep(db, 10); }));
    // Rows 0-9 are indexed now, the others not yet.
    m_store.notes->updateNote(notes[2].id, QStringLiteral("word002 changed"));
    m_store.notes->updateNote(notes[20].id, QStringLiteral("word020 changed"));
    m_store.notes->deleteNote(notes[3].id);
    m_store.notes->deleteNote(notes[21].id);
    const NoteRecord added = m_store.notes->createNote(m_context, QStringLiteral("word100 common"), NoteType::note);
    foldSearchIndex(queue(), 7);
    EXPECT_EQ(waiting(), 0);

    std::set<QString> common;
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        const QString word = QStringLiteral("word%1").arg(i, 3, 10, QLatin1Char('0'));
        const bool gone = i == 3 || i == 21;
        EXPECT_EQ(itemsNamed(word), gone ? std::set<QString>{} : std::set<QString>{notes[std::size_t(i)].id});
        if (!gone && i != 2 && i != 20)
            common.insert(notes[std::size_t(i)].id);
    }
    common.insert(added.id);
    EXPECT_EQ(itemsNamed(QStringLiteral("common")), common);
    EXPECT_EQ(itemsNamed(QStringLiteral("changed")), (std::set<QString>{notes[2].id, notes[20].id}));
    EXPECT_EQ(imageItemsNamed(QStringLiteral("early")), std::set<QString>{media.id});
    expectIndexWhole();
}

TEST(SearchPiecesTest, AQueryIsLookedForByItsPiecesOfThreeOrMoreCharacters)
{
    const QSet<char32_t> unsafe{U'ა'};
    const struct Case {
        const char *name;
        const char *query;
        QStringList pieces;
    } cases[] = {
        {"one word", "zephyr", {QStringLiteral("zephyr")}},
        {"words apart at each blank", "the zephyr  of it", {QStringLiteral("the"), QStringLiteral("zephyr")}},
        {"too short", "ab", {}},
        {"parted by a character the index folds otherwise", "abcაdefg", {QStringLiteral("abc"), QStringLiteral("defg")}},
        {"other white space stays inside a piece", "a\tbc", {QStringLiteral("a\tbc")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SearchPieces::ofLowerCasedQuery(QString::fromUtf8(c.query), unsafe), c.pieces);
    }
    EXPECT_EQ(SearchPieces::ofLikePattern(QStringLiteral("ab%cde_fgh")), (QStringList{QStringLiteral("cde"), QStringLiteral("fgh")}));
    EXPECT_EQ(SearchPieces::ofLikePattern(QStringLiteral("İst")), QStringList{QStringLiteral("i\u0307st")});
    EXPECT_EQ(SearchPieces::trigramQuery(QStringLiteral("ab\"cd")), QStringLiteral("\"ab\"\"\" AND \"b\"\"c\" AND \"\"\"cd\""));
}
