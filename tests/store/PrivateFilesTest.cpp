// What the program writes is the user's alone, folders 0700 and files 0600, even under the usual
// umask 022 that would leave them readable by every account on the machine.
#include "platform/FileManager.h"
#include "platform/linux/JsonFileUserDefaults.h"
#include "store/DatabaseManager.h"
#include "store/DatabaseQueue.h"
#include "store/MediaStorageService.h"
#include "store/TallowMarkReleaseConfiguration.h"
#include "support/ManualClock.h"
#include "support/MediaImageFixtures.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>

#include <sys/stat.h>

using namespace tallowmark;

namespace {

// The umask of a typical desktop session, for the length of a test.
class Umask022 {
public:
    Umask022()
        : m_saved(::umask(022))
    {
    }
    ~Umask022() { ::umask(m_saved); }

private:
    mode_t m_saved;
};

int modeOf(const QString &path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}

// Every path the writer left, each with the mode it must have.
struct Written {
    QStringList folders;
    QStringList files;
};

struct Case {
    const char *name;
    std::function<Written(const QString &base)> write;
};

const Case cases[] = {
    {"the data folder and the database, as the store opens them",
     [](const QString &base) {
         ManualClock clock;
         const DatabaseManager manager(base, clock);
         EXPECT_FALSE(manager.errorMessage()) << manager.errorMessage()->toStdString();
         const QString folder = base + QStringLiteral("/TallowMark");
         const QString database = folder + QStringLiteral("/") + QString::fromLatin1(TallowMarkReleaseConfiguration::databaseFileName);
         return Written{{folder}, {database}};
     }},
    {"a data folder an older run left open is narrowed",
     [](const QString &base) {
         const QString folder = base + QStringLiteral("/TallowMark");
         QDir().mkpath(folder);
         ::chmod(QFile::encodeName(folder).constData(), 0755);
         FileManager(base).createDirectory(folder);
         return Written{{folder}, {}};
     }},
    {"a database an older run left readable is narrowed",
     [](const QString &base) {
         const QString database = base + QStringLiteral("/old.sqlite");
         { DatabaseQueue(database).write([](DatabaseConnection &db) { db.execute("CREATE TABLE t (x)"); }); }
         ::chmod(QFile::encodeName(database).constData(), 0644);
         DatabaseQueue reopened(database);
         return Written{{}, {database}};
     }},
    {"nested folders made in one go",
     [](const QString &base) {
         FileManager(base).createDirectory(base + QStringLiteral("/a/b/c"));
         return Written{{base + QStringLiteral("/a"), base + QStringLiteral("/a/b"), base + QStringLiteral("/a/b/c")}, {}};
     }},
    {"a file written whole (images, exports' documents)",
     [](const QString &base) {
         const QString path = base + QStringLiteral("/document.json");
         FileManager::writeAtomically(path, {QByteArray("{}")}, false);
         return Written{{}, {path}};
     }},
    {"a folder copied in (import and export staging)",
     [](const QString &base) {
         const QString source = base + QStringLiteral("/source");
         QDir().mkpath(source + QStringLiteral("/inner"));
         const QString image = source + QStringLiteral("/inner/image.png");
         writeFile(image, "png");
         ::chmod(QFile::encodeName(image).constData(), 0644);
         const QString copy = base + QStringLiteral("/copy");
         FileManager(base).copyItem(source, copy);
         return Written{{copy, copy + QStringLiteral("/inner")}, {copy + QStringLiteral("/inner/image.png")}};
     }},
    {"a stored image and its thumbnail",
     [](const QString &base) {
         FileManager fileManager(base);
         MediaStorageService media(fileManager);
         const QByteArray png = MediaImageFixtures::encoded(
             MediaImageFixtures::twoColourImage(QSize(40, 30), Qt::red, Qt::blue), "png");
         const StoredMediaFile stored =
             media.storeImage(ClipboardImagePayload{.id = QUuid::createUuid(),
                                                    .imageData = png,
                                                    .previewImage = {},
                                                    .mimeType = QStringLiteral("image/png"),
                                                    .fileExtension = QStringLiteral("png"),
                                                    .width = 40,
                                                    .height = 30,
                                                    .suggestedCaption = std::nullopt},
                              QUuid::createUuid().toString(QUuid::WithoutBraces))
                 .result();
         const QString folder = base + QStringLiteral("/TallowMark");
         return Written{{folder, folder + QStringLiteral("/Attachments"), folder + QStringLiteral("/Thumbnails")},
                        {stored.filePath, stored.thumbnailPath.value_or(QString())}};
     }},
    {"the settings file",
     [](const QString &base) {
         JsonFileUserDefaults defaults(base + QStringLiteral("/config"), QStringLiteral("com.tallowmark.app"));
         defaults.setString(QStringLiteral("key"), QStringLiteral("value"));
         const QString folder = base + QStringLiteral("/config/com.tallowmark.app");
         return Written{{folder}, {folder + QStringLiteral("/defaults.json")}};
     }},
};

class PrivateFilesTest : public testing::TestWithParam<Case> {};

} // namespace

TEST_P(PrivateFilesTest, FoldersAre0700AndFiles0600UnderUmask022)
{
    const Umask022 umask;
    QTemporaryDir base;
    const Written written = GetParam().write(base.path());
    for (const QString &folder : written.folders)
        EXPECT_EQ(modeOf(folder), 0700) << folder.toStdString();
    for (const QString &file : written.files)
        EXPECT_EQ(modeOf(file), 0600) << file.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, PrivateFilesTest, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case> &info) {
                             std::string name;
                             for (const char *c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });
