#include "transfer/TransferFileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tallowmark;
namespace Names = TransferFileNames;

TEST(TransferFileNames, AssetNamesKeepThePathExtensionElseTheMimeOne)
{
    struct Case {
        const char *path;
        const char *mime;
        const char *expected;
    };
    const Case cases[] = {
        {"/a/ABC.JPG", "image/jpeg", "ID.JPG"},
        {"/a/noextension", "IMAGE/HEIC", "ID.heic"},
        {"/a/noextension", "image/jpeg", "ID.jpg"},
        {"/a/noextension", "image/gif", "ID.gif"},
        {"/a/noextension", "image/webp", "ID.webp"},
        {"/a/noextension", "image/tiff", "ID.png"},
        {"/a/noextension", "", "ID.png"},
        {"/a.b/.hidden", "image/gif", "ID.gif"},
        {"/a/x.tar.gz", "image/png", "ID.gz"},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.path);
        EXPECT_EQ(Names::bundleAssetName(QStringLiteral("ID"), QString::fromUtf8(testCase.path),
                                         Names::mimeExtension(QString::fromUtf8(testCase.mime))),
                  QString::fromUtf8(testCase.expected));
    }
}

TEST(TransferFileNames, SanitizedTitles)
{
    struct Case {
        const char *title;
        const char *expected;
    };
    const Case cases[] = {
        {"   ", "Untitled"},
        {"", "Untitled"},
        {"///", "-"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a-b-c-d-e-f-g-h-i-j"},
        {"a:/b", "a-b"},
        {"line\nbreak", "line break"},
        {"  many   \t blanks  ", "many blanks"},
        {"bell\x07here", "bell-here"},
        {"esc\x1b/slash", "esc-slash"},
        {"del\x7f", "del-"},
        {"ok.md", "ok.md"},
        {"Straße 🙂", "Straße 🙂"},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.title);
        EXPECT_EQ(Names::sanitizedFilename(QString::fromUtf8(testCase.title)), QString::fromUtf8(testCase.expected));
    }
}

TEST(TransferFileNames, MarkdownNamesAreUniqueAndFitTheNameLimit)
{
    Names::UsedMarkdownNames used;
    EXPECT_EQ(Names::uniqueMarkdownFileName(QStringLiteral("Site"), used), QStringLiteral("Site.md"));
    EXPECT_EQ(Names::uniqueMarkdownFileName(QStringLiteral("Site"), used), QStringLiteral("Site 2.md"));
    EXPECT_EQ(Names::uniqueMarkdownFileName(QStringLiteral(" Site "), used), QStringLiteral("Site 3.md"))
        << "equal once sanitized";
    EXPECT_EQ(Names::uniqueMarkdownFileName(QStringLiteral("site"), used), QStringLiteral("site.md"));

    // 200 two-byte letters and emoji: cut inside neither.
    const QString longTitle = QString(200, QChar(0x00E9)) + QStringLiteral("🙂🙂🙂");
    QTemporaryDir folder;
    for (int round = 0; round < 3; ++round) {
        const QString name = Names::uniqueMarkdownFileName(longTitle, used);
        SCOPED_TRACE(name.toStdString());
        EXPECT_LE(name.toUtf8().size(), 255);
        EXPECT_TRUE(name.endsWith(QLatin1String(".md")));
        EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name) << "no broken character";
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << "the file system takes the name";
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 3);
}

// The names as they were first given: every title counts up from 1 past the names already taken.
QStringList namesCountedFromOne(const QStringList &titles)
{
    QSet<QString> used;
    QStringList names;
    for (const QString &title : titles) {
        const QString stem = Names::sanitizedFilename(title);
        for (int number = 1;; ++number) {
            const QString suffix = number == 1 ? QString() : QStringLiteral(" %1").arg(number);
            QString cut = stem;
            while ((cut + suffix + QStringLiteral(".md")).toUtf8().size() > 255)
                cut.chop(cut.size() >= 2 && cut.at(cut.size() - 1).isLowSurrogate() ? 2 : 1);
            const QString name = cut + suffix + QStringLiteral(".md");
            if (!used.contains(name)) {
                used.insert(name);
                names.append(name);
                break;
            }
        }
    }
    return names;
}

TEST(TransferFileNames, MarkdownNamesAreTheSameAsWhenEveryTitleCountedFromOne)
{
    const QString longStem = QString(254, QLatin1Char('x'));
    QStringList many;
    for (int i = 0; i < 600; ++i)
        many.append(i % 3 == 0 ? QString() : QStringLiteral("Untitled"));
    const struct Case {
        const char *name;
        QStringList titles;
    } cases[] = {
        {"one title again and again", QStringList(50, QStringLiteral("Notes"))},
        {"a title that is another's numbered name",
         {QStringLiteral("A"), QStringLiteral("A 2"), QStringLiteral("A"), QStringLiteral("A 3"), QStringLiteral("A"),
          QStringLiteral("A 4"), QStringLiteral("A")}},
        {"numbered names taken first",
         {QStringLiteral("B 2"), QStringLiteral("B 3"), QStringLiteral("B"), QStringLiteral("B"), QStringLiteral("B"),
          QStringLiteral("B 5"), QStringLiteral("B")}},
        {"titles equal once sanitized", {QStringLiteral("C"), QStringLiteral(" C "), QStringLiteral("C"), QStringLiteral("c")}},
        {"long titles that share their shortened name",
         {longStem + QStringLiteral("a"), longStem + QStringLiteral("b"), longStem + QStringLiteral("a"),
          longStem + QStringLiteral("b"), longStem}},
        {"blank titles and their default name", many},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        Names::UsedMarkdownNames used;
        QStringList names;
        for (const QString &title : testCase.titles)
            names.append(Names::uniqueMarkdownFileName(title, used));
        EXPECT_EQ(names, namesCountedFromOne(testCase.titles));
        EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
    }
}

TEST(TransferFileNames, UniqueDestinationAddsAUuidOnlyWhenTaken)
{
    QTemporaryDir folder;
    const FileManager fileManager(folder.path());
    EXPECT_EQ(Names::uniqueDestinationPath(QStringLiteral("a.png"), folder.path(), fileManager),
              folder.filePath(QStringLiteral("a.png")));

    for (const char *name : {"a.png", "plain"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString uuid = QStringLiteral("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
    const QString taken = Names::uniqueDestinationPath(QStringLiteral("a.png"), folder.path(), fileManager);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("/a-") + uuid + QStringLiteral("\\.png$")).match(taken).hasMatch())
        << taken.toStdString();
    const QString plain = Names::uniqueDestinationPath(QStringLiteral("plain"), folder.path(), fileManager);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("/plain-") + uuid + QStringLiteral("$")).match(plain).hasMatch())
        << "no trailing dot: " << plain.toStdString();
}
