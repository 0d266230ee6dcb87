#include "platform/linux/JsonFileUserDefaults.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

using namespace tallowmark;

namespace {

class JsonFileUserDefaultsTest : public testing::Test {
protected:
    JsonFileUserDefaults reopen() const { return JsonFileUserDefaults(m_root.path(), QStringLiteral("com.example.app")); }

    QTemporaryDir m_root;
};

} // namespace

TEST_F(JsonFileUserDefaultsTest, EveryValueTypeSurvivesAReopen)
{
    const QVariantMap nested{{QStringLiteral("corner"), QStringLiteral("topLeft")},
                             {QStringLiteral("size"), QVariant(qint64(24))},
                             {QStringLiteral("blob"), QByteArray("\x00\x01", 2)}};
    const std::vector<std::pair<QString, QVariant>> cases{
        {QStringLiteral("bool"), QVariant(true)},
        {QStringLiteral("false"), QVariant(false)},
        {QStringLiteral("int64"), QVariant(qint64(1) << 40)},
        {QStringLiteral("double"), QVariant(0.075)},
        {QStringLiteral("string"), QVariant(QStringLiteral("Grüße ✓"))},
        {QStringLiteral("emptyString"), QVariant(QString(""))},
        {QStringLiteral("data"), QVariant(QByteArray("{\"a\":1}"))},
        {QStringLiteral("array"), QVariant(QVariantList{QVariant(qint64(1)), QStringLiteral("two"), QVariant(false)})},
        {QStringLiteral("dictionary"), QVariant(nested)},
    };
    {
        JsonFileUserDefaults defaults = reopen();
        for (const auto &[key, value] : cases)
            defaults.setObject(key, value);
    }
    const JsonFileUserDefaults reopened = reopen();
    for (const auto &[key, value] : cases) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(reopened.object(key), value);
        EXPECT_EQ(reopened.object(key).typeId(), value.typeId());
    }
}

TEST_F(JsonFileUserDefaultsTest, AStoredFalseIsAValueAndAnAbsentKeyIsNot)
{
    JsonFileUserDefaults defaults = reopen();
    defaults.setBool(QStringLiteral("flag"), false);
    EXPECT_TRUE(defaults.hasValue(QStringLiteral("flag")));
    EXPECT_FALSE(defaults.hasValue(QStringLiteral("missing")));
    EXPECT_FALSE(defaults.boolValue(QStringLiteral("missing")));

    defaults.removeObject(QStringLiteral("flag"));
    EXPECT_FALSE(reopen().hasValue(QStringLiteral("flag")));
}

TEST_F(JsonFileUserDefaultsTest, ACorruptFileReadsAsEmptyAndIsKeptAsideBeforeTheFirstWrite)
{
    const QString path = m_root.filePath(QStringLiteral("com.example.app/defaults.json"));
    writeFile(path, "{ not json");

    JsonFileUserDefaults defaults = reopen();
    EXPECT_TRUE(defaults.dictionaryRepresentation().isEmpty());
    EXPECT_EQ(readFile(path), QByteArray("{ not json")) << "reading alone must not touch the file";

    defaults.setString(QStringLiteral("key"), QStringLiteral("value"));
    EXPECT_EQ(readFile(path + QStringLiteral(".unreadable")), QByteArray("{ not json"));
    EXPECT_EQ(reopen().string(QStringLiteral("key")), QStringLiteral("value"));
}

// The settings could not be read: where the old file is kept, for the onboarding to say so.
TEST_F(JsonFileUserDefaultsTest, AnUnreadableFileTellsWhereItIsKept)
{
    EXPECT_FALSE(reopen().unreadableFileKeptAt()) << "no file";
    reopen().setBool(QStringLiteral("flag"), true);
    EXPECT_FALSE(reopen().unreadableFileKeptAt()) << "a readable file";

    const QString path = m_root.filePath(QStringLiteral("com.example.app/defaults.json"));
    writeFile(path + QStringLiteral(".unreadable"), "an older broken file");
    writeFile(path, "{ not json");
    JsonFileUserDefaults defaults = reopen();
    const QString aside = path + QStringLiteral(".unreadable-1");
    EXPECT_EQ(defaults.unreadableFileKeptAt(), aside);
    defaults.setBool(QStringLiteral("flag"), true);
    EXPECT_EQ(defaults.unreadableFileKeptAt(), aside) << "after the first write moved it";
    EXPECT_EQ(readFile(aside), QByteArray("{ not json"));
    EXPECT_FALSE(reopen().unreadableFileKeptAt()) << "said in the run that found it only";
}

TEST_F(JsonFileUserDefaultsTest, TwoThreadsWritingAtOnceLoseNothing)
{
    JsonFileUserDefaults defaults = reopen();
    const auto writer = [&defaults](const QString &prefix) {
        for (int i = 0; i < 200; ++i)
            defaults.setInteger(prefix + QString::number(i), i);
    };
    std::thread first(writer, QStringLiteral("a"));
    std::thread second(writer, QStringLiteral("b"));
    first.join();
    second.join();

    const JsonFileUserDefaults reopened = reopen();
    EXPECT_EQ(reopened.dictionaryRepresentation().size(), 400);
    EXPECT_EQ(reopened.integer(QStringLiteral("a199")), 199);
    EXPECT_EQ(reopened.integer(QStringLiteral("b0")), 0);
}

TEST_F(JsonFileUserDefaultsTest, PersistentDomainReadsAnotherProgramsFileOnly)
{
    JsonFileUserDefaults other(m_root.path(), QStringLiteral("com.other.app"));
    other.setString(QStringLiteral("theme"), QStringLiteral("dark"));

    const JsonFileUserDefaults defaults = reopen();
    const auto domain = defaults.persistentDomain(QStringLiteral("com.other.app"));
    ASSERT_TRUE(domain.has_value());
    EXPECT_EQ(domain->value(QStringLiteral("theme")), QVariant(QStringLiteral("dark")));
    EXPECT_FALSE(defaults.persistentDomain(QStringLiteral("com.absent.app")).has_value());
    EXPECT_FALSE(defaults.persistentDomain(QStringLiteral("../com.other.app")).has_value());
}

TEST(UserDefaultsConversions, TypedReadersFollowTheStoredValue)
{
    QTemporaryDir root;
    JsonFileUserDefaults defaults(root.path(), QStringLiteral("x"));
    defaults.setString(QStringLiteral("yes"), QStringLiteral("YES"));
    defaults.setInteger(QStringLiteral("two"), 2);
    defaults.setData(QStringLiteral("data"), QByteArray("abc"));
    EXPECT_TRUE(defaults.boolValue(QStringLiteral("yes")));
    EXPECT_TRUE(defaults.boolValue(QStringLiteral("two")));
    EXPECT_EQ(defaults.doubleValue(QStringLiteral("two")), 2.0);
    EXPECT_TRUE(defaults.string(QStringLiteral("two")).isNull());
    EXPECT_TRUE(defaults.data(QStringLiteral("yes")).isEmpty());
    EXPECT_EQ(defaults.data(QStringLiteral("data")), QByteArray("abc"));
}
