#include "transfer/BackupJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace tallowmark;

TEST(BackupJsonWriter, SortsKeysEscapesSlashesAndIndents)
{
    QJsonObject inner;
    inner.insert(QStringLiteral("zeta"), true);
    inner.insert(QStringLiteral("alpha"), QStringLiteral("a/b \"q\" \\ é\n\t\x01"));
    QJsonObject document;
    document.insert(QStringLiteral("schemaVersion"), qint64(1));
    document.insert(QStringLiteral("contexts"), QJsonArray{inner, QJsonObject{}});
    document.insert(QStringLiteral("app"), QJsonObject{{QStringLiteral("name"), QStringLiteral("T")}});
    document.insert(QStringLiteral("contextProjectLinks"), QJsonArray{});
    document.insert(QStringLiteral("big"), qint64(9007199254740993));

    const QByteArray expected = "{\n"
                                "  \"app\" : {\n"
                                "    \"name\" : \"T\"\n"
                                "  },\n"
                                "  \"big\" : 9007199254740993,\n"
                                "  \"contextProjectLinks\" : [],\n"
                                "  \"contexts\" : [\n"
                                "    {\n"
                                "      \"alpha\" : \"a\\/b \\\"q\\\" \\\\ \xC3\xA9\\n\\t\\u0001\",\n"
                                "      \"zeta\" : true\n"
                                "    },\n"
                                "    {}\n"
                                "  ],\n"
                                "  \"schemaVersion\" : 1\n"
                                "}";
    const QByteArray written = BackupJson::write(document);
    EXPECT_EQ(written, expected);

    QJsonParseError error;
    const QJsonDocument reread = QJsonDocument::fromJson(written, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_EQ(reread.object().value(QStringLiteral("contexts")).toArray().at(0).toObject().value(QStringLiteral("alpha")),
              inner.value(QStringLiteral("alpha")))
        << "a standard reader unescapes what we wrote";
}

TEST(BackupJsonDates, WholeSecondsInUtcWithZ)
{
    const QDateTime stored(QDate(2025, 3, 1), QTime(10, 15, 30, 750), QTimeZone::utc());
    EXPECT_EQ(BackupJson::formatDate(stored), QStringLiteral("2025-03-01T10:15:30Z"));
    EXPECT_EQ(BackupJson::formatDate(stored.toTimeZone(QTimeZone(3600 * 5))), QStringLiteral("2025-03-01T10:15:30Z"));
    EXPECT_EQ(BackupJson::formatDate(QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59, 500), QTimeZone::utc())),
              QStringLiteral("1969-12-31T23:59:59Z"));
    EXPECT_EQ(BackupJson::parseDate(BackupJson::formatDate(stored)),
              QDateTime(QDate(2025, 3, 1), QTime(10, 15, 30), QTimeZone::utc()));
}

TEST(BackupJsonDates, ParsesOnlyTheFormTheWriterWrites)
{
    struct Case {
        const char *text;
        std::optional<QDateTime> expected;
    };
    const QDateTime nineFifteen(QDate(2025, 3, 1), QTime(9, 15), QTimeZone::utc());
    const Case cases[] = {
        {"2025-03-01T09:15:00Z", nineFifteen},
        {"0001-01-01T00:00:00Z", QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc())},
        {"9999-12-31T23:59:59Z", QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), QTimeZone::utc())},
        // Offsets are not what the writer writes, and can carry a date out of the years the store keeps.
        {"2025-03-01T10:15:00+01:00", std::nullopt},
        {"2025-03-01T04:15:00-05:00", std::nullopt},
        {"9999-12-31T23:30:00-01:00", std::nullopt},
        {"0001-01-01T00:30:00+01:00", std::nullopt},
        {"0000-12-31T23:00:00Z", std::nullopt},
        {"10000-01-01T00:00:00Z", std::nullopt},
        {"-0001-01-01T00:00:00Z", std::nullopt},
        {"2025-03-01T09:15:00", std::nullopt},
        {"2025-03-01T09:15:00.250Z", std::nullopt},
        {"2025-03-01 09:15:00Z", std::nullopt},
        {"2025-02-30T09:15:00Z", std::nullopt},
        {"2025-03-01T24:00:00Z", std::nullopt},
        {"2025-03-01T09:15:00z", std::nullopt},
        {"2025-03-01T09:15:00+0100", std::nullopt},
        {"", std::nullopt},
        {" 2025-03-01T09:15:00Z", std::nullopt},
        {"\u0662\u0660\u0662\u0665-03-01T09:15:00Z", std::nullopt},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.text);
        EXPECT_EQ(BackupJson::parseDate(QString::fromUtf8(testCase.text)), testCase.expected);
    }
}
