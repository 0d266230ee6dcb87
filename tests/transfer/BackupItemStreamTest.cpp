#include "TransferFixtures.h"
#include "transfer/BackupItemStream.h"
#include "transfer/TallowMarkExportBundle.h"
#include "transfer/TallowMarkImportError.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <variant>

using namespace tallowmark;
using namespace tallowmark::transfertest;

namespace {

TallowMarkExportBundle smallBundle()
{
    TallowMarkExportBundle bundle;
    bundle.exportedAt = at(2, 8, 30);
    bundle.app = {QStringLiteral("TallowMark"), QStringLiteral("1.0"), QStringLiteral("1")};
    bundle.contexts.push_back(context(QStringLiteral("C1"), QStringLiteral("app"), QStringLiteral("app:x"),
                                      QStringLiteral("X"), at(1, 9, 0)));
    for (int i = 0; i < 3; ++i)
        bundle.notes.push_back(note(QStringLiteral("N%1").arg(i), QStringLiteral("C1"), NoteType::note,
                                    QStringLiteral("item \"%1\" [with] {brackets}, commas").arg(i), at(1, 9, i)));
    for (int i = 1; i <= 2; ++i) {
        TallowMarkBackupAttachmentRecord image;
        image.id = QStringLiteral("A%1").arg(i);
        image.noteId = QStringLiteral("N%1").arg(i);
        image.contextId = QStringLiteral("C1");
        image.mimeType = QStringLiteral("image/png");
        image.originalFilename = QStringLiteral("a [1], {b}.png");
        image.bundleFilePath = QStringLiteral("attachments/A%1.png").arg(i);
        image.createdAt = image.updatedAt = at(1, 9, i);
        bundle.attachments.push_back(image);
    }
    bundle.projects.push_back(project(QStringLiteral("P1"), QStringLiteral("Work"), QStringLiteral("work"), at(1, 8, 0)));
    bundle.contextProjectLinks.push_back({QStringLiteral("L1"), QStringLiteral("C1"), QStringLiteral("P1"), at(1, 8, 0)});
    return bundle;
}

// What the stream reads, the items gathered again; or the error it throws.
std::variant<TallowMarkExportBundle, QString> streamed(const QByteArray &data)
{
    try {
        BackupItemStream stream(data);
        TallowMarkExportBundle bundle = stream.bundle();
        stream.forEachItem([&](NoteRecord &note) { bundle.notes.push_back(note); });
        if (qint64(bundle.notes.size()) != stream.itemCount())
            return QStringLiteral("count differs");
        return bundle;
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
}

std::variant<TallowMarkExportBundle, QString> decodedWhole(const QByteArray &data)
{
    try {
        return TallowMarkExportBundle::decoded(data);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
}

} // namespace

// The items read one at a time give what the whole document read at once gives, and a document it
// refuses is refused with the same words, however it is laid out.
TEST(BackupItemStreamTest, ReadsAndRefusesWhatTheWholeReadDoes)
{
    const QByteArray written = smallBundle().encoded();
    QByteArray unknownType = written;
    unknownType.replace("\"type\" : \"note\"", "\"type\" : \"poem\"");
    QByteArray unsafeId = written;
    unsafeId.replace("\"N1\"", "\"../N1\"");
    QByteArray escapedKey = written;
    escapedKey.replace("\"notes\"", "\"\\u006eotes\"");
    const auto replaced = [&](const char *from, const char *to) { return QByteArray(written).replace(from, to); };
    struct Case {
        const char *name;
        QByteArray data;
        bool readable;
    };
    const Case cases[] = {
        {"as written", written, true},
        {"compact", QJsonDocument::fromJson(written).toJson(QJsonDocument::Compact), true},
        {"a key written with an escape", escapedKey, true},
        {"an item of an unknown type", unknownType, false},
        {"an item id that is no file name", unsafeId, false},
        {"items that are no list", QByteArray(written).replace("\"notes\" : [", "\"notes\" : {\"a\":[").replace("\n  ],\n  \"projects\"", "\n  ]},\n  \"projects\""), false},
        {"no items at all", QByteArray(written).replace("\"notes\"", "\"others\""), false},
        {"an image's key written with an escape", replaced("\"attachments\"", "\"\\u0061ttachments\""), true},
        {"an image without its item", replaced("\"noteId\" : \"N2\"", "\"noteId\" : 2"), false},
        {"an image id that is no file name", replaced("\"A2\"", "\"../A2\""), false},
        {"images that are no list", replaced("\"attachments\" : [", "\"attachments\" : \"none\", \"old\" : ["), false},
        {"images twice", replaced("\"attachments\" : [", "\"attachments\" : [], \"attachments\" : ["), true},
        {"no images at all", replaced("\"attachments\"", "\"others\""), false},
        {"a project without its name", replaced("\"name\" : \"Work\"", "\"name\" : null"), false},
        {"a link to a project id that is no file name", replaced("\"project_id\" : \"P1\"", "\"project_id\" : \"../P1\""), false},
        {"a context that is no record", replaced("\"contexts\" : [", "\"contexts\" : [ 1,"), false},
        {"cut short", written.first(written.size() / 2), false},
        {"not JSON", QByteArray("hello"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto whole = decodedWhole(c.data);
        const auto stream = streamed(c.data);
        ASSERT_EQ(std::holds_alternative<TallowMarkExportBundle>(whole), c.readable);
        if (c.readable) {
            ASSERT_TRUE(std::holds_alternative<TallowMarkExportBundle>(stream)) << std::get<QString>(stream).toStdString();
            EXPECT_TRUE(std::get<TallowMarkExportBundle>(stream) == std::get<TallowMarkExportBundle>(whole));
        } else {
            ASSERT_TRUE(std::holds_alternative<QString>(stream));
            EXPECT_EQ(std::get<QString>(stream), std::get<QString>(whole));
        }
    }
}

// The records beside the items (thousands of images' in a large backup) are told one by one as they
// are checked, in order, not after one wait for all of them.
TEST(BackupItemStreamTest, EveryRecordIsToldAsItIsChecked)
{
    TallowMarkExportBundle bundle = smallBundle();
    constexpr int contexts = 300;
    constexpr int images = 500;
    for (int i = 2; i <= contexts; ++i)
        bundle.contexts.push_back(context(QStringLiteral("C%1").arg(i), QStringLiteral("app"),
                                          QStringLiteral("app:x%1").arg(i), QStringLiteral("X"), at(1, 9, 0)));
    const TallowMarkBackupAttachmentRecord image = bundle.attachments.front();
    bundle.attachments.clear();
    for (int i = 0; i < images; ++i) {
        bundle.attachments.push_back(image);
        bundle.attachments.back().id = QStringLiteral("A%1").arg(i);
    }
    const QByteArray data = bundle.encoded();

    std::vector<qint64> told;
    BackupItemStream stream(data, [&](qint64 done, qint64 whole) {
        EXPECT_EQ(whole, 2 * qint64(data.size()));
        told.push_back(done);
    });
    EXPECT_TRUE(std::ranges::is_sorted(told));
    std::vector<qint64> checking;
    std::ranges::copy_if(told, std::back_inserter(checking),
                         [&](qint64 done) { return done > data.size() && done < 2 * data.size(); });
    checking.erase(std::ranges::unique(checking).begin(), checking.end());
    EXPECT_GE(checking.size(), size_t(contexts + images + stream.itemCount()));
    EXPECT_EQ(told.back(), 2 * qint64(data.size()));
    EXPECT_EQ(stream.bundle().attachments.size(), size_t(images));
}
