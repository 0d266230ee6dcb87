#include "TransferFixtures.h"

#include "transfer/TallowMarkExportBundle.h"
#include "transfer/TallowMarkImportError.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace tallowmark;
using namespace tallowmark::transfertest;

namespace {

TallowMarkExportBundle sampleBundle()
{
    TallowMarkExportBundle bundle;
    bundle.exportedAt = at(2, 8, 0);
    bundle.app = {QStringLiteral("TallowMark"), QStringLiteral("1.0"), QStringLiteral("7")};
    bundle.projects.push_back(project(QStringLiteral("P1"), QStringLiteral("Work"), QStringLiteral("work"), at(1, 9, 0)));
    bundle.contexts.push_back(context(QStringLiteral("C1"), QStringLiteral("app"), QStringLiteral("app:mail"),
                                      QStringLiteral("Mail"), at(1, 9, 1)));
    NoteRecord item = note(QStringLiteral("N1"), QStringLiteral("C1"), NoteType::media, QStringLiteral("a/b"), at(1, 9, 2));
    item.projectId = QStringLiteral("P1");
    bundle.notes.push_back(item);
    bundle.attachments.push_back({QStringLiteral("A1"), QStringLiteral("N1"), QStringLiteral("C1"), QStringLiteral("image/png"),
                                  10, 20, 30, QStringLiteral("x.png"), QStringLiteral("attachments/A1.png"), std::nullopt,
                                  at(1, 9, 3), at(1, 9, 3)});
    bundle.contextProjectLinks.push_back({QStringLiteral("L1"), QStringLiteral("C1"), QStringLiteral("P1"), at(1, 9, 4)});
    return bundle;
}

using Edit = std::function<void(QJsonObject &)>;

// Applies `edit` to the first element of an array member.
Edit inFirst(const char *array, std::function<void(QJsonObject &)> edit)
{
    return [array, edit](QJsonObject &document) {
        QJsonArray elements = document.value(QLatin1String(array)).toArray();
        QJsonObject first = elements.at(0).toObject();
        edit(first);
        elements.replace(0, first);
        document.insert(QLatin1String(array), elements);
    };
}

Edit setting(const char *key, QJsonValue value)
{
    return [key, value](QJsonObject &object) { object.insert(QLatin1String(key), value); };
}

Edit removing(const char *key)
{
    return [key](QJsonObject &object) { object.remove(QLatin1String(key)); };
}

} // namespace

TEST(BackupDocumentReader, RoundTripsWhatTheWriterWrites)
{
    const TallowMarkExportBundle bundle = sampleBundle();
    const TallowMarkExportBundle read = TallowMarkExportBundle::decoded(bundle.encoded());
    EXPECT_EQ(read, bundle);
    EXPECT_EQ(qHash(read), qHash(bundle));
    EXPECT_EQ(read.notes.front().content, QStringLiteral("a/b")) << "\\/ reads back as /";
}

TEST(BackupDocumentReader, AcceptsOrRejectsWholeDocuments)
{
    struct Case {
        const char *name;
        Edit edit;
        bool readable;
    };
    const Case cases[] = {
        {"unchanged", [](QJsonObject &) {}, true},
        {"extra top-level key", setting("futureField", QJsonArray{1, 2}), true},
        {"extra key in a record", inFirst("notes", setting("color", QStringLiteral("red"))), true},
        {"null optional", inFirst("notes", setting("archived_at", QJsonValue::Null)), true},
        {"missing optional", inFirst("attachments", removing("width")), true},
        {"empty arrays", [](QJsonObject &d) { for (const char *k : {"contexts", "notes", "attachments", "projects", "contextProjectLinks"}) d.insert(QLatin1String(k), QJsonArray{}); }, true},
        {"no contextProjectLinks", removing("contextProjectLinks"), false},
        {"no contexts", removing("contexts"), false},
        {"no notes", removing("notes"), false},
        {"no attachments", removing("attachments"), false},
        {"no projects", removing("projects"), false},
        {"no app", removing("app"), false},
        {"no exportedAt", removing("exportedAt"), false},
        {"no schemaVersion", removing("schemaVersion"), false},
        {"null required", setting("notes", QJsonValue::Null), false},
        {"app without build", [](QJsonObject &d) { QJsonObject app = d.value(QLatin1String("app")).toObject(); app.remove(QLatin1String("build")); d.insert(QLatin1String("app"), app); }, false},
        {"schemaVersion as text", setting("schemaVersion", QStringLiteral("1")), false},
        {"schemaVersion fraction", setting("schemaVersion", 1.5), false},
        {"notes not an array", setting("notes", QJsonObject{}), false},
        {"array of non-objects", setting("projects", QJsonArray{1}), false},
        {"pinned as text", inFirst("notes", setting("pinned", QStringLiteral("true"))), false},
        {"completed as number", inFirst("notes", setting("completed", 1)), false},
        {"width fraction", inFirst("attachments", setting("width", 1.5)), false},
        {"title as number", inFirst("contexts", setting("title", 3)), false},
        {"missing note content", inFirst("notes", removing("content")), false},
        {"missing link project", inFirst("contextProjectLinks", removing("project_id")), false},
        {"missing mimeType", inFirst("attachments", removing("mimeType")), false},
        {"unknown item type", inFirst("notes", setting("type", QStringLiteral("video"))), false},
        {"item type in capitals", inFirst("notes", setting("type", QStringLiteral("Note"))), false},
        {"date without zone", inFirst("notes", setting("created_at", QStringLiteral("2025-03-01T09:15:00"))), false},
        {"zone offset", setting("exportedAt", QStringLiteral("2025-03-02T09:00:00+01:00")), false},
        {"offset into year 10000", inFirst("notes", setting("updated_at", QStringLiteral("9999-12-31T23:30:00-01:00"))), false},
        {"year 0", inFirst("contexts", setting("created_at", QStringLiteral("0000-06-01T00:00:00Z"))), false},
        {"date with fraction", setting("exportedAt", QStringLiteral("2025-03-01T09:15:00.5Z")), false},
        {"database date form", inFirst("projects", setting("updated_at", QStringLiteral("2025-03-01 09:15:00.000"))), false},
        {"context id with slash", inFirst("contexts", setting("id", QStringLiteral("../x"))), false},
        {"note id with backslash", inFirst("notes", setting("id", QStringLiteral("a\\b"))), false},
        {"note context_id dot", inFirst("notes", setting("context_id", QStringLiteral("."))), false},
        {"note project_id dotdot", inFirst("notes", setting("project_id", QStringLiteral(".."))), false},
        {"attachment id dotdot", inFirst("attachments", setting("id", QStringLiteral(".."))), false},
        {"attachment noteId with NUL", inFirst("attachments", setting("noteId", QStringLiteral("a") + QChar(0))), false},
        {"attachment contextId with slash", inFirst("attachments", setting("contextId", QStringLiteral("/etc"))), false},
        {"project id with slash", inFirst("projects", setting("id", QStringLiteral("a/b"))), false},
        {"project id of 128 bytes", inFirst("projects", setting("id", QString(128, QLatin1Char('p')))), true},
        {"project id of 129 bytes", inFirst("projects", setting("id", QString(129, QLatin1Char('p')))), false},
        {"link project_id of 129 bytes", inFirst("contextProjectLinks", setting("project_id", QString(129, QLatin1Char('p')))), false},
        {"context id of 65 two-byte letters", inFirst("contexts", setting("id", QString(65, QChar(0xE9)))), false},
        {"link id with slash", inFirst("contextProjectLinks", setting("id", QStringLiteral("x/y"))), false},
    };
    const QJsonObject valid = QJsonDocument::fromJson(sampleBundle().encoded()).object();
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        QJsonObject document = valid;
        testCase.edit(document);
        const QByteArray data = QJsonDocument(document).toJson();
        if (testCase.readable) {
            EXPECT_NO_THROW(TallowMarkExportBundle::decoded(data));
        } else {
            try {
                TallowMarkExportBundle::decoded(data);
                ADD_FAILURE() << "decoded";
            } catch (const TallowMarkImportError &error) {
                EXPECT_EQ(error.errorCase(), TallowMarkImportError::Case::unreadableBackupPayload);
                // A record that does not read is named after this sentence.
                EXPECT_TRUE(error.errorDescription().startsWith(QStringLiteral("TallowMark could not read the backup data.")))
                    << error.errorDescription().toStdString();
            }
        }
    }
}

TEST(BackupDocumentReader, NullOptionalsReadAsAbsentAndBrokenTextIsUnreadable)
{
    QJsonObject document = QJsonDocument::fromJson(sampleBundle().encoded()).object();
    inFirst("notes", setting("archived_at", QJsonValue::Null))(document);
    inFirst("notes", setting("project_id", QJsonValue::Null))(document);
    const TallowMarkExportBundle read = TallowMarkExportBundle::decoded(QJsonDocument(document).toJson());
    EXPECT_FALSE(read.notes.front().archivedAt);
    EXPECT_FALSE(read.notes.front().projectId);

    for (const QByteArray &data : {QByteArray(), QByteArray("[]"), QByteArray("{\"schemaVersion\": 1"), QByteArray("\xff\xfe")}) {
        SCOPED_TRACE(data.toStdString());
        EXPECT_THROW(TallowMarkExportBundle::decoded(data), TallowMarkImportError);
    }
}

TEST(BackupDocumentReader, TextWithALoneSurrogateIsUnreadable)
{
    // The store keeps UTF-8 only: a lone surrogate would come back as "?".
    const QByteArray valid = sampleBundle().encoded();
    ASSERT_TRUE(valid.contains("\"a\\/b\""));
    const auto withContent = [&valid](const char *escaped) {
        return QByteArray(valid).replace("\"a\\/b\"", QByteArray("\"") + escaped + "\"");
    };
    EXPECT_EQ(TallowMarkExportBundle::decoded(withContent("\\ud83d\\ude00")).notes.front().content, QStringLiteral("\U0001F600"))
        << "a pair is one character";
    const std::pair<const char *, QByteArray> cases[] = {
        {"lone high", withContent("a\\ud800b")},
        {"lone low", withContent("\\udc00")},
        {"pair in the wrong order", withContent("\\ude00\\ud83d")},
        {"in the app name", QByteArray(valid).replace("\"TallowMark\"", "\"Tallow\\ud800\"")},
    };
    for (const auto &[name, data] : cases) {
        SCOPED_TRACE(name);
        try {
            TallowMarkExportBundle::decoded(data);
            ADD_FAILURE() << "decoded";
        } catch (const TallowMarkImportError &error) {
            EXPECT_EQ(error.errorCase(), TallowMarkImportError::Case::unreadableBackupPayload);
        }
    }
}
