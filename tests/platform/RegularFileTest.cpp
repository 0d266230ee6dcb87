#include "platform/RegularFile.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tallowmark;

TEST(RegularFile, ReadsARegularFileUpToItsLimitAndNothingElse)
{
    QTemporaryDir folder;
    const auto at = [&folder](const char *name) { return folder.filePath(QString::fromLatin1(name)); };
    writeFile(at("ten"), "0123456789");
    writeFile(at("eleven"), "0123456789A");
    QDir().mkpath(at("folder"));
    ASSERT_TRUE(QFile::link(at("ten"), at("link")));

    EXPECT_EQ(RegularFile::read(at("ten"), 10), QByteArray("0123456789"));
    try {
        RegularFile::read(at("eleven"), 10);
        ADD_FAILURE() << "read";
    } catch (const FileManagerError &error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), QStringLiteral("Couldn't read “%1”: it is larger than 10 bytes.").arg(at("eleven")));
    }
    for (const char *name : {"folder", "link"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(RegularFile::read(at(name), 10), NotARegularFileError);
    }
    try {
        RegularFile::read(at("missing"), 10);
        ADD_FAILURE() << "read";
    } catch (const NotARegularFileError &) {
        ADD_FAILURE() << "a missing file is a reading error";
    } catch (const FileManagerError &error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), QStringLiteral("Couldn't read “%1”: No such file or directory").arg(at("missing")));
    }
}
