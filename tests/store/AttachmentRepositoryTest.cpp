#include "store/RowId.h"
#include "store/TallowMarkDatabaseError.h"
#include "support/SqliteMemory.h"
#include "support/TemporaryStore.h"

#include <SQLiteCpp/Exception.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace tallowmark;

namespace {

class AttachmentRepositoryTest : public testing::Test {
protected:
    AttachmentRepositoryTest() { m_context = m_store.makeContext(QStringLiteral("app:a")).id; }

    NoteRecord media(const char *caption, const QString &context = {})
    {
        m_store.clock.advance(1);
        return m_store.notes->createMedia(context.isEmpty() ? m_context : context, QString::fromLatin1(caption));
    }
    AttachmentRecord attach(const NoteRecord &note, const char *file)
    {
        m_store.clock.advance(1);
        return m_store.attachments->createAttachment(note.id, note.contextId, QString::fromLatin1(file),
                                                     QStringLiteral("/thumbs/t.png"), QStringLiteral("image/png"),
                                                     640, 480, 12345);
    }

    TemporaryStore m_store;
    QString m_context;
};

} // namespace

TEST_F(AttachmentRepositoryTest, TheNewestAttachmentOfAnItemCounts)
{
    const NoteRecord note = media("two images");
    const AttachmentRecord older = attach(note, "/a/older.png");
    const AttachmentRecord newer = attach(note, "/a/newer.png");
    EXPECT_EQ(newer.width, 640);
    EXPECT_EQ(newer.createdAt, m_store.clock.now());
    EXPECT_NE(older.id, newer.id);

    EXPECT_EQ(m_store.attachments->attachment(note.id), newer);
    EXPECT_EQ(m_store.attachments->attachment(QStringLiteral("none")), std::nullopt);
    const auto map = m_store.attachments->attachmentsByNoteID({note.id, note.id, note.id, QStringLiteral("none")});
    EXPECT_EQ(map, (QHash<QString, AttachmentRecord>{{note.id, newer}}));
}

TEST_F(AttachmentRepositoryTest, UnknownItemOrContextFailsByForeignKey)
{
    const NoteRecord note = media("x");
    EXPECT_THROW(m_store.attachments->createAttachment(QStringLiteral("missing"), m_context, QStringLiteral("/a.png"),
                                                       std::nullopt, QStringLiteral("image/png"), std::nullopt,
                                                       std::nullopt, std::nullopt),
                 SQLite::Exception);
    EXPECT_THROW(m_store.attachments->createAttachment(note.id, QStringLiteral("missing"), QStringLiteral("/a.png"),
                                                       std::nullopt, QStringLiteral("image/png"), std::nullopt,
                                                       std::nullopt, std::nullopt),
                 SQLite::Exception);
    EXPECT_EQ(m_store.attachments->attachment(note.id), std::nullopt);
}

TEST_F(AttachmentRepositoryTest, MediaItemsAreActiveAttachedAndNewestFirst)
{
    const QString other = m_store.makeContext(QStringLiteral("app:b")).id;
    const NoteRecord first = media("first");
    const NoteRecord unattached = media("no file yet");
    const NoteRecord archived = media("archived");
    const NoteRecord elsewhere = media("elsewhere", other);
    const NoteRecord last = media("last");
    for (const NoteRecord &note : {first, archived, elsewhere, last})
        attach(note, "/a/x.png");
    m_store.notes->archiveNote(archived.id);

    const auto captions = [](const std::vector<MediaItem> &items) {
        QStringList list;
        for (const MediaItem &item : items)
            list.append(item.note.content);
        return list;
    };
    EXPECT_EQ(captions(m_store.attachments->mediaItems(m_context)), (QStringList{"last", "first"}));
    EXPECT_EQ(captions(m_store.attachments->mediaItems()), (QStringList{"last", "elsewhere", "first"}));
    EXPECT_EQ(captions(m_store.attachments->mediaItems(m_context, 2)), QStringList{"last"})
        << "the limit counts items before those without an attachment are dropped";
    EXPECT_EQ(m_store.attachments->mediaItems(m_context).front().attachment.noteId, last.id);
    EXPECT_FALSE(unattached.id.isEmpty());
}

TEST_F(AttachmentRepositoryTest, IdListsBeyondTheArgumentLimitAreReadInChunks)
{
    QStringList ids;
    m_store.manager->queue()->write([&](DatabaseConnection &db) {
        for (int i = 0; i < 40; ++i) {
            const QDateTime at = m_store.clock.now().addMSecs(i);
            NoteRecord note{newRowId(), m_context, std::nullopt, NoteType::media, std::nullopt, QString(),
                            QStringLiteral("plain"), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                            false, false, std::nullopt, at, at};
            db.insert(note);
            db.insert(AttachmentRecord{newRowId(), note.id, m_context, QStringLiteral("/a/%1.png").arg(i),
                                       std::nullopt, QStringLiteral("image/png"), std::nullopt, std::nullopt,
                                       std::nullopt, at, at});
            ids.append(note.id);
        }
        // A connection that allows very few arguments stands in for a very large library.
        sqlite3_limit(db.handle(), SQLITE_LIMIT_VARIABLE_NUMBER, 7);
    });

    EXPECT_EQ(m_store.attachments->attachmentsByNoteID(ids).size(), 40);
    EXPECT_EQ(m_store.attachments->mediaItems().size(), 40u);
}

TEST_F(AttachmentRepositoryTest, ImageListsReadTheStartOfALongCaptionAndTheItemReadsWhole)
{
    const auto xs = [](qsizetype count) { return QString(count, QLatin1Char('x')); };
    const QString tail = QStringLiteral(" end");
    const struct Case {
        const char *name;
        QString stored;
        QString listed;
        std::optional<qint64> wholeBytes;
    } cases[] = {
        {"no caption", QString(), QString(), std::nullopt},
        {"as long as a list shows", xs(1996) + tail, xs(1996) + tail, std::nullopt},
        {"a character longer", xs(1997) + tail, xs(1997) + QStringLiteral(" en"), 2001},
        {"letters of two bytes", QString(3000, QChar(0x00e9)), QString(2000, QChar(0x00e9)), 6000},
        {"eight megabytes", xs(8 * 1024 * 1024) + tail, xs(2000), 8 * 1024 * 1024 + 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString context = m_store.makeContext(QStringLiteral("app:") + QString::fromLatin1(c.name)).id;
        m_store.clock.advance(1);
        const NoteRecord note = m_store.notes->createMedia(context, c.stored);
        attach(note, "/a/image.png");

        std::vector<MediaItem> listed;
        const sqlite3_int64 listedHeld = sqliteMemoryHeldWhile([&] { listed = m_store.attachments->mediaItems(context, 20); });
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed.front().note.id, note.id);
        EXPECT_EQ(listed.front().attachment.noteId, note.id);
        EXPECT_TRUE(listed.front().note.content == c.listed) << listed.front().note.content.size();
        EXPECT_EQ(listed.front().note.wholeContentBytes, c.wholeBytes);

        std::optional<NoteRecord> whole;
        const sqlite3_int64 wholeHeld = sqliteMemoryHeldWhile([&] { whole = m_store.notes->note(note.id); });
        ASSERT_TRUE(whole);
        EXPECT_TRUE(whole->content == c.stored);
        EXPECT_FALSE(whole->isShortened());
        if (c.stored.size() > 1024 * 1024 && sqliteCountsMemory()) {
            EXPECT_GT(wholeHeld, 8 * 1024 * 1024) << "the opened caption is read whole";
            EXPECT_LT(listedHeld, 1024 * 1024) << "the list reads no more than its start";
        }
    }
}

TEST(AttachmentRepositoryUnavailableTest, EmptyIdListNeedsNoStore)
{
    UnavailableStore closed;
    EXPECT_TRUE(closed.attachments->attachmentsByNoteID({}).isEmpty());
    EXPECT_THROW(closed.attachments->attachmentsByNoteID({QStringLiteral("x")}), TallowMarkDatabaseError);
    EXPECT_THROW(closed.attachments->attachment(QStringLiteral("x")), TallowMarkDatabaseError);
    EXPECT_THROW(closed.attachments->createAttachment(QStringLiteral("x"), QStringLiteral("c"), QStringLiteral("/a"),
                                                      std::nullopt, QStringLiteral("image/png"), std::nullopt,
                                                      std::nullopt, std::nullopt),
                 TallowMarkDatabaseError);
}
