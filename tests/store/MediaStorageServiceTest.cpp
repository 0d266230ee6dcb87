#include "store/ClipboardImageService.h"
#include "store/ImageDecoding.h"
#include "store/MediaStorageService.h"
#include "support/MediaImageFixtures.h"
#include "support/RecordingSystemLog.h"
#include "support/ScriptedFileManager.h"
#include "support/TemporaryStore.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace tallowmark;
namespace Fixtures = MediaImageFixtures;

namespace {

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

ClipboardImagePayload payload(QByteArray bytes, const char *mimeType, const char *extension,
                              std::optional<qint64> width = std::nullopt, std::optional<qint64> height = std::nullopt)
{
    return ClipboardImagePayload{.id = QUuid::createUuid(),
                                 .imageData = std::move(bytes),
                                 .previewImage = {},
                                 .mimeType = QString::fromLatin1(mimeType),
                                 .fileExtension = QString::fromLatin1(extension),
                                 .width = width,
                                 .height = height,
                                 .suggestedCaption = std::nullopt};
}

// Remembers the threads the file work ran on; fails folder creation on request.
struct StoreOutcome {
    std::optional<StoredMediaFile> file;
    QString error;
    bool continuedOnMainThread = false;
};

// Continues the future on the main thread, as the overlay does.
StoreOutcome storeAndWait(MediaStorageService &service, const ClipboardImagePayload &image, const QString &noteId)
{
    StoreOutcome outcome;
    bool done = false;
    QObject context;
    service.storeImage(image, noteId)
        .then(&context,
              [&](const StoredMediaFile &file) {
                  outcome.file = file;
                  outcome.continuedOnMainThread = QThread::currentThread() == qApp->thread();
                  done = true;
              })
        .onFailed(&context, [&](const std::exception &error) {
            outcome.error = QString::fromUtf8(error.what());
            outcome.continuedOnMainThread = QThread::currentThread() == qApp->thread();
            done = true;
        });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
    return outcome;
}

class MediaStorage : public testing::Test {
protected:
    QString support(const QString &relative = {}) const { return m_base.filePath(QStringLiteral("TallowMark/") + relative); }
    QString attachment(const QString &name) const { return support(QStringLiteral("Attachments/") + name); }
    QString thumbnail(const QString &name) const { return support(QStringLiteral("Thumbnails/") + name); }

    StoreOutcome store(const ClipboardImagePayload &image, const QString &noteId)
    {
        return storeAndWait(m_service, image, noteId);
    }

    QTemporaryDir m_base;
    ScriptedFileManager m_fileManager{m_base.path()};
    MediaStorageService m_service{m_fileManager};
};

} // namespace

TEST_F(MediaStorage, StoresTheBytesUnchangedWithAnUprightThumbnailAndThePixelSize)
{
    const QImage redLeftBlueRight = Fixtures::twoColourImage({400, 200}, Qt::red, Qt::blue);
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *mimeType;
        const char *extension;
        QSize pixelSize;
        QSize thumbnailSize;
        QColor firstColour; // at the thumbnail's top (upright) or left edge
        bool turned;
    };
    const Case cases[] = {
        // Orientation 6: the stored picture is turned a quarter clockwise for display, so its left
        // half ends up on top.
        {"jpeg turned by its orientation tag",
         Fixtures::withExifOrientation(Fixtures::encoded(redLeftBlueRight, "jpeg"), 6), "image/jpeg", "jpg",
         {400, 200}, {128, 256}, Qt::red, true},
        {"large png", Fixtures::encoded(Fixtures::twoColourImage({1000, 750}, Qt::green, Qt::blue), "png"),
         "image/png", "png", {1000, 750}, {256, 192}, Qt::green, false},
        {"small tiff is not enlarged", Fixtures::encoded(Fixtures::twoColourImage({100, 40}, Qt::blue, Qt::red), "tiff"),
         "image/tiff", "tiff", {100, 40}, {100, 40}, Qt::blue, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString noteId = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        const QString imageName = noteId + QLatin1Char('.') + QString::fromLatin1(c.extension);

        const StoreOutcome outcome = store(payload(c.bytes, c.mimeType, c.extension, 1, 1), noteId);

        ASSERT_TRUE(outcome.file.has_value()) << outcome.error.toStdString();
        EXPECT_TRUE(outcome.continuedOnMainThread);
        const StoredMediaFile expected{.filePath = attachment(imageName),
                                       .thumbnailPath = thumbnail(noteId + QStringLiteral(".png")),
                                       .mimeType = QString::fromLatin1(c.mimeType),
                                       .width = c.pixelSize.width(),
                                       .height = c.pixelSize.height(),
                                       .fileSize = c.bytes.size()};
        EXPECT_EQ(*outcome.file, expected);
        EXPECT_EQ(readFile(expected.filePath), c.bytes);

        QImageReader reader(*expected.thumbnailPath, "png");
        const QImage thumb = reader.read();
        ASSERT_FALSE(thumb.isNull()) << "a PNG thumbnail";
        EXPECT_EQ(thumb.size(), c.thumbnailSize);
        const QPoint first = c.turned ? QPoint(thumb.width() / 2, 8) : QPoint(8, thumb.height() / 2);
        const QColor seen = thumb.pixelColor(first);
        EXPECT_LT(std::abs(seen.red() - c.firstColour.red()) + std::abs(seen.green() - c.firstColour.green())
                      + std::abs(seen.blue() - c.firstColour.blue()),
                  60)
            << "thumbnail drawn the wrong way round, saw " << seen.name().toStdString();
    }
    EXPECT_EQ(entries(support(QStringLiteral("Attachments"))).size(), 3) << "no temporary files left";
    EXPECT_EQ(entries(support(QStringLiteral("Thumbnails"))).size(), 3);
    const std::set<QThread *> threads = m_fileManager.threads();
    EXPECT_FALSE(threads.contains(qApp->thread())) << "file work ran on the main thread";
}

TEST_F(MediaStorage, ABmpIsStoredAsPngConvertedOnTheWorker)
{
    const QImage image = Fixtures::twoColourImage({300, 100}, Qt::red, Qt::blue);

    const StoreOutcome outcome = store(payload(Fixtures::encoded(image, "bmp"), "image/bmp", "bmp", 300, 100),
                                       QStringLiteral("NOTE"));

    ASSERT_TRUE(outcome.file.has_value()) << outcome.error.toStdString();
    EXPECT_EQ(outcome.file->filePath, attachment(QStringLiteral("NOTE.png")));
    EXPECT_EQ(outcome.file->mimeType, QStringLiteral("image/png"));
    EXPECT_EQ(outcome.file->width, 300);
    EXPECT_EQ(outcome.file->height, 100);
    const QByteArray stored = readFile(attachment(QStringLiteral("NOTE.png")));
    ASSERT_TRUE(stored.startsWith("\x89PNG"));
    EXPECT_EQ(Fixtures::decoded(stored).convertToFormat(QImage::Format_RGB32), image.convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(outcome.file->thumbnailPath.has_value());

    // A BMP that does not decode is refused, and nothing is left behind.
    const StoreOutcome broken = store(payload(QByteArray("BM not really"), "image/bmp", "bmp", 1, 1), QStringLiteral("BROKEN"));
    EXPECT_FALSE(broken.file.has_value());
    EXPECT_FALSE(broken.error.isEmpty());
    EXPECT_EQ(entries(support(QStringLiteral("Attachments"))), QStringList{QStringLiteral("NOTE.png")});
    EXPECT_FALSE(m_fileManager.threads().contains(qApp->thread())) << "file work ran on the main thread";
}

TEST_F(MediaStorage, UndecodableBytesAreStoredWithoutThumbnailAndWithThePayloadsSize)
{
    const QByteArray bytes("definitely not an image");

    const StoreOutcome outcome = store(payload(bytes, "image/png", "png", 12, 34), QStringLiteral("NOTE"));

    ASSERT_TRUE(outcome.file.has_value()) << outcome.error.toStdString();
    EXPECT_EQ(*outcome.file, (StoredMediaFile{.filePath = attachment(QStringLiteral("NOTE.png")),
                                              .thumbnailPath = std::nullopt,
                                              .mimeType = QStringLiteral("image/png"),
                                              .width = 12,
                                              .height = 34,
                                              .fileSize = bytes.size()}));
    EXPECT_EQ(readFile(attachment(QStringLiteral("NOTE.png"))), bytes);
    EXPECT_TRUE(entries(support(QStringLiteral("Thumbnails"))).isEmpty());
}

TEST_F(MediaStorage, StoringAgainReplacesBothFilesAndNeverWritesThroughALink)
{
    const QString outside = m_base.filePath(QStringLiteral("outside.png"));
    writeFile(outside, "keep me");
    const QByteArray first = Fixtures::encoded(Fixtures::twoColourImage({30, 30}, Qt::red, Qt::red), "png");
    const QByteArray second = Fixtures::encoded(Fixtures::twoColourImage({60, 20}, Qt::blue, Qt::blue), "png");
    ASSERT_TRUE(store(payload(first, "image/png", "png"), QStringLiteral("NOTE")).file);
    ASSERT_TRUE(QFile::remove(thumbnail(QStringLiteral("NOTE.png"))));
    ASSERT_TRUE(QFile::link(outside, thumbnail(QStringLiteral("NOTE.png"))));

    const StoreOutcome outcome = store(payload(second, "image/png", "png"), QStringLiteral("NOTE"));

    ASSERT_TRUE(outcome.file.has_value()) << outcome.error.toStdString();
    EXPECT_EQ(readFile(attachment(QStringLiteral("NOTE.png"))), second);
    EXPECT_EQ(outcome.file->width, 60);
    const QFileInfo thumbInfo(thumbnail(QStringLiteral("NOTE.png")));
    EXPECT_FALSE(thumbInfo.isSymLink()) << "the link itself is replaced";
    EXPECT_EQ(QImage(thumbInfo.filePath()).size(), QSize(60, 20));
    EXPECT_EQ(readFile(outside), QByteArray("keep me"));
}

TEST_F(MediaStorage, AFailureLeavesNoFilesBehind)
{
    const QByteArray png = Fixtures::encoded(Fixtures::twoColourImage({30, 30}, Qt::red, Qt::red), "png");
    struct Case {
        const char *name;
        QString noteId;
        std::function<void()> arrange;
        const char *errorPart;
    };
    const Case cases[] = {
        {"thumbnail cannot be written", QStringLiteral("BLOCKED"),
         [&] { writeFile(thumbnail(QStringLiteral("BLOCKED.png/occupied")), "x"); }, "Couldn't write"},
        {"folder cannot be created", QStringLiteral("NOFOLDER"), [&] { m_fileManager.failCreateDirectory = ScriptedFileManager::always(); },
         "disk full"},
        {"note id that is not a plain name", QStringLiteral("../escaped"), [] {}, "Invalid media file name"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();

        const StoreOutcome outcome = store(payload(png, "image/png", "png"), c.noteId);
        m_fileManager.failCreateDirectory = nullptr;

        EXPECT_FALSE(outcome.file.has_value());
        EXPECT_TRUE(outcome.continuedOnMainThread);
        EXPECT_TRUE(outcome.error.contains(QLatin1String(c.errorPart))) << outcome.error.toStdString();
        EXPECT_TRUE(entries(support(QStringLiteral("Attachments"))).isEmpty());
        EXPECT_EQ(entries(support(QStringLiteral("Thumbnails"))), QStringList{QStringLiteral("BLOCKED.png")});
        EXPECT_FALSE(QFileInfo::exists(support(QStringLiteral("escaped.png"))));
    }
}

TEST_F(MediaStorage, RemovesOnlyRegularFilesInsideItsOwnFolders)
{
    RecordingSystemLog log;
    writeFile(attachment(QStringLiteral("A.png")), "a");
    writeFile(thumbnail(QStringLiteral("A.png")), "t");

    m_service.removeFileIfPresent(attachment(QStringLiteral("A.png")));
    m_service.removeFileIfPresent(thumbnail(QStringLiteral("A.png")));
    m_service.removeFileIfPresent(attachment(QStringLiteral("missing.png")));
    m_service.removeFileIfPresent(m_base.filePath(QStringLiteral("nowhere/missing.png")));

    EXPECT_FALSE(QFileInfo::exists(attachment(QStringLiteral("A.png"))));
    EXPECT_FALSE(QFileInfo::exists(thumbnail(QStringLiteral("A.png"))));
    EXPECT_TRUE(log.standardOutput().isEmpty());

    const QString secret = m_base.filePath(QStringLiteral("secret.txt"));
    writeFile(secret, "secret");
    writeFile(support(QStringLiteral("tallowmark.sqlite")), "db");
    writeFile(attachment(QStringLiteral("folder/inside.png")), "x");
    ASSERT_TRUE(QFile::link(secret, attachment(QStringLiteral("link.png"))));
    ASSERT_TRUE(QFile::link(m_base.path(), attachment(QStringLiteral("linkedFolder"))));

    const QString refused[] = {
        secret,
        support(QStringLiteral("tallowmark.sqlite")),
        attachment(QStringLiteral("../tallowmark.sqlite")),
        attachment(QStringLiteral("folder")),
        attachment(QStringLiteral("link.png")),
        attachment(QStringLiteral("linkedFolder/secret.txt")),
    };
    for (const QString &path : refused) {
        SCOPED_TRACE(path.toStdString());
        log.clear();
        EXPECT_THROW(m_service.removeFileIfPresent(path), FileManagerError);
        ASSERT_EQ(log.standardOutput().size(), 1);
        EXPECT_TRUE(log.standardOutput()[0].startsWith(QStringLiteral("[TallowMarkMediaStorage] refused to remove")));
    }
    EXPECT_EQ(readFile(secret), QByteArray("secret"));
    EXPECT_EQ(readFile(support(QStringLiteral("tallowmark.sqlite"))), QByteArray("db"));
    EXPECT_TRUE(QFileInfo::exists(attachment(QStringLiteral("folder/inside.png"))));
    EXPECT_TRUE(QFileInfo(attachment(QStringLiteral("link.png"))).isSymLink());
}

// The quick card's road: pasted image, media item, stored files, attachment row; then the item's
// deletion with its files.
TEST(MediaStorageWithStore, PastedImageIsStoredRecordedAndRemovedAgain)
{
    TemporaryStore store;
    FileManager fileManager(store.applicationSupportBase());
    MediaStorageService service(fileManager);
    const QByteArray jpeg = Fixtures::withExifOrientation(
        Fixtures::encoded(Fixtures::twoColourImage({400, 200}, Qt::red, Qt::blue), "jpeg"), 6);
    QMimeData pasteboard;
    pasteboard.setData(QStringLiteral("image/jpeg"), jpeg);
    pasteboard.setText(QStringLiteral(" Whiteboard "));
    const std::optional<ClipboardImagePayload> payload = ClipboardImageService().imagePayload(pasteboard);
    ASSERT_TRUE(payload.has_value());

    const ContextRecord context = store.makeContext(QStringLiteral("app:com.example.app"));
    const NoteRecord item = store.notes->createMedia(context.id, payload->suggestedCaption.value_or(QString()));
    const StoreOutcome outcome = storeAndWait(service, *payload, item.id);
    ASSERT_TRUE(outcome.file.has_value()) << outcome.error.toStdString();
    const StoredMediaFile &file = *outcome.file;
    store.attachments->createAttachment(item.id, context.id, file.filePath, file.thumbnailPath, file.mimeType,
                                        file.width, file.height, file.fileSize);

    const std::vector<MediaItem> media = store.attachments->mediaItems(context.id);
    ASSERT_EQ(media.size(), 1u);
    const AttachmentRecord &row = media[0].attachment;
    EXPECT_EQ(media[0].note.content, QStringLiteral("Whiteboard"));
    EXPECT_EQ(QFileInfo(row.filePath).dir(), QFileInfo(store.databasePath()).dir().filePath(QStringLiteral("Attachments")));
    EXPECT_EQ(QFileInfo(row.filePath).fileName(), item.id + QStringLiteral(".jpg"));
    EXPECT_EQ(readFile(row.filePath), jpeg);
    EXPECT_EQ(row.mimeType, QStringLiteral("image/jpeg"));
    EXPECT_EQ(row.width, 400);
    EXPECT_EQ(row.height, 200);
    EXPECT_EQ(row.fileSize, jpeg.size());
    ASSERT_TRUE(row.thumbnailPath.has_value());
    EXPECT_EQ(QImage(*row.thumbnailPath).size(), QSize(128, 256));

    store.notes->deleteNote(item.id);
    EXPECT_FALSE(store.attachments->attachment(item.id).has_value()) << "the row goes with its item";
    service.removeFileIfPresent(row.filePath);
    service.removeFileIfPresent(*row.thumbnailPath);
    EXPECT_FALSE(QFileInfo::exists(row.filePath));
    EXPECT_FALSE(QFileInfo::exists(*row.thumbnailPath));
}

namespace {

// A PNG of that many pixels, as a camera's photo pasted from an image viewer: 32 bits a pixel once
// decoded, so that it passes Qt's default limit of 128 MB.
QByteArray largePng(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(200, 120, 40, 255));
    image.setPixelColor(0, 0, Qt::blue);
    return Fixtures::encoded(image, "png");
}

} // namespace

// A photo of more pixels than Qt decodes by default (about 33 MP at 32 bits) is taken as it is: its
// bytes stored unchanged, its preview and thumbnail decoded small. One of more pixels than an image
// may hold is refused, which the composer says.
TEST(MediaStorageWithStore, LargePhotosAreTakenAndTooLargeOnesRefused)
{
    TemporaryStore store;
    FileManager fileManager(store.applicationSupportBase());
    MediaStorageService service(fileManager);
    const QByteArray png = largePng({6000, 6000});
    QMimeData pasteboard;
    pasteboard.setData(QStringLiteral("image/png"), png);

    EXPECT_FALSE(ClipboardImageService::holdsImageTooLarge(pasteboard));
    const std::optional<ClipboardImagePayload> payload = ClipboardImageService().imagePayload(pasteboard);
    ASSERT_TRUE(payload.has_value()) << "a 36 MP image is no longer ignored";
    EXPECT_EQ(payload->imageData, png);
    EXPECT_EQ(payload->width, 6000);
    EXPECT_EQ(payload->height, 6000);
    const std::optional<PastedImagePreview> composerPreview = ClipboardImageService::decodePreview(payload->imageData);
    ASSERT_TRUE(composerPreview.has_value());
    EXPECT_EQ(composerPreview->image.size(),
              QSize(ImageDecoding::composerPreviewMaximumSide, ImageDecoding::composerPreviewMaximumSide));

    const ContextRecord context = store.makeContext(QStringLiteral("app:com.example.viewer"));
    const NoteRecord item = store.notes->createMedia(context.id, QString());
    const StoreOutcome outcome = storeAndWait(service, *payload, item.id);
    ASSERT_TRUE(outcome.file.has_value()) << outcome.error.toStdString();
    EXPECT_EQ(readFile(outcome.file->filePath), png);
    EXPECT_EQ(outcome.file->width, 6000);
    ASSERT_TRUE(outcome.file->thumbnailPath.has_value()) << "the thumbnail is made at its own size";
    EXPECT_EQ(QImageReader(*outcome.file->thumbnailPath).size(), QSize(256, 256));

    QFuture<QImage> preview = service.readAttachmentImage(outcome.file->filePath, 1024);
    preview.waitForFinished();
    ASSERT_EQ(preview.resultCount(), 1);
    EXPECT_EQ(preview.result().size(), QSize(1024, 1024));

    for (const QSize refused : {QSize(20000, 20000), QSize(100000, 2600)}) {
        SCOPED_TRACE(refused.width());
        QMimeData huge;
        huge.setData(QStringLiteral("image/png"), Fixtures::pngHeaderOnly(refused));
        EXPECT_TRUE(ClipboardImageService::holdsImageTooLarge(huge));
        EXPECT_FALSE(ClipboardImageService().imagePayload(huge).has_value());
    }
}
