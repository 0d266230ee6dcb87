#include "transfer/BackupPackagePaths.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tallowmark;

TEST(BackupPackagePaths, IdentifiersMustBePlainNames)
{
    for (const QString &id : {QStringLiteral("9F1C2B4A-0000-4000-8000-000000000001"), QStringLiteral("a b"),
                              QStringLiteral("...")}) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_TRUE(BackupPackagePaths::isSafeIdentifier(id));
    }
    for (const QString &id : {QStringLiteral("a/b"), QStringLiteral("a\\b"), QStringLiteral("."), QStringLiteral(".."),
                              QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QString()}) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_FALSE(BackupPackagePaths::isSafeIdentifier(id));
    }
}

TEST(BackupPackagePaths, OnlyPlainRegularFilesInsideTheNamedFolder)
{
    QTemporaryDir base;
    const QString root = base.filePath(QStringLiteral("p.tallowmarkbackup"));
    writeFile(root + QStringLiteral("/attachments/good.png"));
    writeFile(root + QStringLiteral("/thumbnails/t.png"));
    writeFile(root + QStringLiteral("/data.json"));
    writeFile(base.filePath(QStringLiteral("outside/secret.png")));
    ASSERT_TRUE(QFile::link(base.filePath(QStringLiteral("outside/secret.png")),
                            root + QStringLiteral("/attachments/link.png")));
    ASSERT_TRUE(QDir(root + QStringLiteral("/attachments")).mkdir(QStringLiteral("sub")));

    struct Case {
        std::optional<QString> relative;
        const char *folder;
        bool accepted;
    };
    const Case cases[] = {
        {QStringLiteral("attachments/good.png"), "attachments", true},
        {QStringLiteral("thumbnails/t.png"), "thumbnails", true},
        {QStringLiteral("thumbnails/t.png"), "attachments", false},
        {std::nullopt, "attachments", false},
        {QStringLiteral("attachments/missing.png"), "attachments", false},
        {QStringLiteral("attachments/../data.json"), "attachments", false},
        {QStringLiteral("attachments/../../outside/secret.png"), "attachments", false},
        {base.filePath(QStringLiteral("outside/secret.png")), "attachments", false},
        {QStringLiteral("/attachments/good.png"), "attachments", false},
        {QStringLiteral("attachments//good.png"), "attachments", false},
        {QStringLiteral("attachments/link.png"), "attachments", false},
        {QStringLiteral("attachments/sub"), "attachments", false},
        {QStringLiteral("attachments/"), "attachments", false},
        {QStringLiteral("attachments/."), "attachments", false},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.relative.value_or(QStringLiteral("<none>")).toStdString());
        const auto resolved = BackupPackagePaths::resolvedFile(root, testCase.relative, QString::fromLatin1(testCase.folder));
        EXPECT_EQ(resolved.has_value(), testCase.accepted);
        if (resolved) {
            EXPECT_EQ(*resolved, root + QLatin1Char('/') + *testCase.relative);
        }
    }
}

TEST(BackupPackagePaths, ALinkedFolderIsNotFollowed)
{
    QTemporaryDir base;
    const QString root = base.filePath(QStringLiteral("p"));
    writeFile(base.filePath(QStringLiteral("outside/secret.png")));
    ASSERT_TRUE(QDir().mkpath(root));
    ASSERT_TRUE(QFile::link(base.filePath(QStringLiteral("outside")), root + QStringLiteral("/attachments")));
    EXPECT_FALSE(BackupPackagePaths::resolvedFile(root, QStringLiteral("attachments/secret.png"),
                                                  QStringLiteral("attachments")));
}
