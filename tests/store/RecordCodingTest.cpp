#include "core/UtcDateTime.h"
#include "store/AttachmentRecord.h"
#include "store/ContextRecord.h"
#include "store/DatabaseAccessError.h"
#include "store/NoteRecord.h"
#include "store/ProjectRecord.h"
#include "support/TemporaryStore.h"

#include <QJsonDocument>
#include <QSet>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

const QDateTime t0 = utcDateTime(QDate(2025, 3, 1), QTime(9, 15, 0, 123));

NoteRecord bareNote()
{
    return NoteRecord{QStringLiteral("ID"), QStringLiteral("CTX"), std::nullopt, NoteType::media, std::nullopt, QString(),
                      QStringLiteral("plain"), std::nullopt, std::nullopt, std::nullopt, std::nullopt, false, false,
                      std::nullopt, t0, t0};
}

} // namespace

TEST(RecordCodingTest, NoteTypeWordsAreExact)
{
    EXPECT_EQ(noteTypeFromRawValue(u"media"), NoteType::media);
    EXPECT_EQ(noteTypeFromRawValue(u"Media"), std::nullopt);
    EXPECT_EQ(noteTypeFromRawValue(u""), std::nullopt);
    QStringList words;
    for (const NoteType type : allNoteTypes)
        words.append(rawValue(type));
    EXPECT_EQ(words, (QStringList{"note", "task", "link", "media"}));
}

TEST(RecordCodingTest, AbsentOptionalsAreLeftOutOfTheDocumentAndReadBackAbsent)
{
    const KeyedDateCoding dates = KeyedDateCoding::databaseText();
    const NoteRecord note = bareNote();
    const QJsonObject document = note.encode(dates);
    const QStringList keys = document.keys();
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()),
              (QSet<QString>{"id", "context_id", "type", "content", "format", "pinned", "completed", "created_at",
                             "updated_at"}));
    EXPECT_TRUE(document.value(QStringLiteral("pinned")).isBool());
    EXPECT_EQ(NoteRecord::decode(document, dates), note);

    NoteRecord full = note;
    full.projectId = QStringLiteral("P");
    full.title = full.url = full.domain = full.linkTitle = full.faviconPath = QStringLiteral("x");
    full.archivedAt = t0.addSecs(5);
    EXPECT_EQ(full.encode(dates).size(), 16);
    EXPECT_EQ(NoteRecord::decode(full.encode(dates), dates), full);
    EXPECT_NE(qHash(full), qHash(note));

    QJsonObject withNulls = document;
    withNulls.insert(QStringLiteral("title"), QJsonValue::Null);
    EXPECT_EQ(NoteRecord::decode(withNulls, dates).title, std::nullopt);

    const ContextRecord context{QStringLiteral("C"), QStringLiteral("app"), QStringLiteral("app:x"), QStringLiteral("X"),
                                std::nullopt, std::nullopt, std::nullopt, std::nullopt, t0, t0, std::nullopt};
    EXPECT_EQ(context.encode(dates).size(), 6);
    EXPECT_EQ(ContextRecord::decode(context.encode(dates), dates), context);
    const ProjectRecord project{QStringLiteral("P"), QStringLiteral("My App"), QStringLiteral("my-app"), std::nullopt,
                                std::nullopt, t0, t0};
    EXPECT_EQ(ProjectRecord::decode(project.encode(dates), dates), project);
    const AttachmentRecord attachment{QStringLiteral("A"), QStringLiteral("N"), QStringLiteral("C"), QStringLiteral("/a"),
                                      std::nullopt, QStringLiteral("image/png"), 3, std::nullopt, 9, t0, t0};
    EXPECT_EQ(AttachmentRecord::decode(attachment.encode(dates), dates), attachment);
}

TEST(RecordCodingTest, DocumentsThatDoNotDecode)
{
    const KeyedDateCoding dates = KeyedDateCoding::databaseText();
    const QJsonObject good = bareNote().encode(dates);
    const struct {
        const char *name;
        const char *key;
        QJsonValue value; // undefined removes the key
    } cases[] = {
        {"unknown kind", "type", QStringLiteral("Note")},
        {"missing content", "content", QJsonValue::Undefined},
        {"null id", "id", QJsonValue::Null},
        {"flag as number", "pinned", 1},
        {"date of another form", "created_at", QStringLiteral("March 1st")},
        {"optional of the wrong type", "url", 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject bad = good;
        if (c.value.isUndefined())
            bad.remove(QLatin1String(c.key));
        else
            bad.insert(QLatin1String(c.key), c.value);
        EXPECT_THROW(NoteRecord::decode(bad, dates), RecordDecodingError);
    }
}

TEST(RecordCodingTest, RowsRoundTripAndAnUnknownKindIsSkippedByListsAndFailsAOneRowRead)
{
    TemporaryStore store;
    const ContextRecord context = store.makeContext(QStringLiteral("app:x"));
    NoteRecord note = bareNote();
    note.contextId = context.id;
    note.archivedAt = t0;
    note.pinned = true;
    EXPECT_EQ(store.manager->queue()->write([&](DatabaseConnection &db) { return db.insertAndFetch(note); }), note);
    EXPECT_EQ(store.manager->queue()->read([](DatabaseConnection &db) {
        return db.fetchAll<NoteRecord>("SELECT * FROM notes");
    }),
              std::vector<NoteRecord>{note});
    EXPECT_EQ(store.manager->queue()->read([](DatabaseConnection &db) {
        return db.fetchText("SELECT created_at FROM notes");
    }),
              QStringLiteral("2025-03-01 09:15:00.123"));

    // The check constraint keeps unknown words out; a view can still hand one to the reader. A list
    // leaves the row out (one bad row must not hide the others); a read of that one row fails.
    const char *unknownKind = "SELECT id, context_id, project_id, 'Note' AS type, title, content, format, url, "
                              "domain, link_title, favicon_path, pinned, completed, archived_at, created_at, "
                              "updated_at FROM notes";
    EXPECT_TRUE(store.manager->queue()->read([&](DatabaseConnection &db) { return db.fetchAll<NoteRecord>(unknownKind); })
                    .empty());
    EXPECT_THROW(store.manager->queue()->read([&](DatabaseConnection &db) { return db.fetchOne<NoteRecord>(unknownKind); }),
                 DatabaseAccessError);
}
