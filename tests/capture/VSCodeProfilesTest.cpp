#include "capture/VSCodeProfiles.h"

#include "support/QtPrinters.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace tallowmark {
namespace {

using namespace std::chrono_literals;

QByteArray storageWithProfiles(const QStringList &names)
{
    QByteArray profiles;
    for (const QString &name : names)
        profiles += (profiles.isEmpty() ? "" : ",") + QByteArray(R"({"location":"-1a2b","name":")") + name.toUtf8() + "\"}";
    return R"({"windowsState":{},"userDataProfiles":[)" + profiles + "]}";
}

void writeStorage(const QTemporaryDir &home, const char *editorFolder, const QStringList &names)
{
    writeFile(home.filePath(QString::fromLatin1(editorFolder) + QStringLiteral("/User/globalStorage/storage.json")),
              storageWithProfiles(names));
}

TEST(VSCodeProfilesTest, ProfileNamesComeFromTheStorageFile)
{
    EXPECT_EQ(VSCodeProfiles::profileNames(
                  R"({"userDataProfiles":[{"location":"a","name":"Python"},{"name":" Data Science "},{"location":"c"}]})"),
              (QStringList{QStringLiteral("Python"), QStringLiteral("Data Science")}));
    EXPECT_TRUE(VSCodeProfiles::profileNames(R"({"theme":"dark"})").isEmpty());
    EXPECT_TRUE(VSCodeProfiles::profileNames(R"({"userDataProfiles":{"name":"x"}})").isEmpty());
    EXPECT_TRUE(VSCodeProfiles::profileNames("not json").isEmpty());
}

TEST(VSCodeProfilesTest, EachEditorHasItsOwnProfiles)
{
    QTemporaryDir home;
    writeStorage(home, "Code", {QStringLiteral("Python")});
    writeStorage(home, "VSCodium", {QStringLiteral("Data Science")});
    writeStorage(home, "Cursor", {QStringLiteral("Work")});
    writeFile(home.filePath(QStringLiteral("Windsurf/User/globalStorage/storage.json")), "{broken");

    const VSCodeProfiles profiles(home.path(), 1h);
    profiles.waitForReading();
    EXPECT_TRUE(profiles.hasProfile(QStringLiteral("vscode"), QStringLiteral("Python")));
    EXPECT_TRUE(profiles.hasProfile(QStringLiteral("vscode"), QStringLiteral("Data Science")));
    EXPECT_TRUE(profiles.hasProfile(QStringLiteral("cursor"), QStringLiteral("Work")));
    EXPECT_FALSE(profiles.hasProfile(QStringLiteral("cursor"), QStringLiteral("Python")));
    EXPECT_FALSE(profiles.hasProfile(QStringLiteral("windsurf"), QStringLiteral("Work")));
    EXPECT_FALSE(profiles.hasProfile(QStringLiteral("vscode"), QStringLiteral("python")));
}

TEST(VSCodeProfilesTest, ChecksAnswerFromTheLastReadingAndReadAgainAfterTheInterval)
{
    QTemporaryDir home;
    writeStorage(home, "Code", {QStringLiteral("Python")});
    {
        const VSCodeProfiles profiles(home.path(), 1h);
        profiles.waitForReading();
        writeStorage(home, "Code", {QStringLiteral("Python"), QStringLiteral("Rust")});
        // Within the interval no check reads the file again.
        EXPECT_FALSE(profiles.hasProfile(QStringLiteral("vscode"), QStringLiteral("Rust")));
        profiles.waitForReading();
        EXPECT_FALSE(profiles.hasProfile(QStringLiteral("vscode"), QStringLiteral("Rust")));
    }
    const VSCodeProfiles profiles(home.path(), 0ms);
    profiles.waitForReading();
    writeStorage(home, "Code", {QStringLiteral("Go")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return profiles.hasProfile(QStringLiteral("vscode"), QStringLiteral("Go")); }));
    EXPECT_FALSE(profiles.hasProfile(QStringLiteral("vscode"), QStringLiteral("Python")));
}

} // namespace
} // namespace tallowmark
