#include "store/RowId.h"
#include "store/TallowMarkDatabaseError.h"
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
