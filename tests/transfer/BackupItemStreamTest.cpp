#include "TransferFixtures.h"
#include "transfer/BackupItemStream.h"
#include "transfer/TallowMarkExportBundle.h"
#include "transfer/TallowMarkImportError.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <algorithm>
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

// The records beside the items (thousands of images' in a large backup) are told as they are
// checked, before the items are: a step each, in order, not one wait for all of them.
TEST(BackupItemStreamTest, TheOtherRecordsAreToldAsTheyAreChecked)
{
    TallowMarkExportBundle bundle = smallBundle();
    constexpr int contexts = 300;
    for (int i = 2; i <= contexts; ++i)
        bundle.contexts.push_back(context(QStringLiteral("C%1").arg(i), QStringLiteral("app"),
                                          QStringLiteral("app:x%1").arg(i), QStringLiteral("X"), at(1, 9, 0)));
    const QByteArray data = bundle.encoded();
    const qint64 itemsAt = data.indexOf('[', data.indexOf("\"notes\""));
    ASSERT_GT(itemsAt, 0);

    std::vector<qint64> told;
    BackupItemStream stream(data, [&](qint64 done, qint64 whole) {
        EXPECT_EQ(whole, 2 * qint64(data.size()));
        told.push_back(done);
    });
    EXPECT_TRUE(std::ranges::is_sorted(told));
    const auto beforeTheItems = std::ranges::count_if(told, [&](qint64 done) {
        return done > data.size() && done <= data.size() + itemsAt;
    });
    EXPECT_GE(beforeTheItems, contexts);
}
