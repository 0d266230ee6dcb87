#include "store/ClipboardImageService.h"
#include "support/MediaImageFixtures.h"

#include <QMimeData>

#include <gtest/gtest.h>

#include <functional>

using namespace tallowmark;
namespace Fixtures = MediaImageFixtures;

namespace {

const QString pngType = QStringLiteral("image/png");
const QString jpegType = QStringLiteral("image/jpeg");
const QString tiffType = QStringLiteral("image/tiff");
const QString bmpType = QStringLiteral("image/bmp");

QImage withDotsPerMeter(QImage image, int x, int y)
{
    image.setDotsPerMeterX(x);
    image.setDotsPerMeterY(y);
    return image;
}

// At 72 per inch (2835 dots per metre) a pixel is a point in every format.
QImage sample(QSize size = {40, 30})
{
    return withDotsPerMeter(Fixtures::twoColourImage(size, Qt::red, Qt::blue), 2835, 2835);
}

} // namespace

TEST(ClipboardImageService, TakesTheFirstUsableEncodedTypeAndKeepsItsBytes)
{
    const QByteArray png = Fixtures::encoded(sample(), "png");
    const QByteArray jpeg = Fixtures::encoded(sample(), "jpeg");
    const QByteArray tiff = Fixtures::encoded(sample(), "tiff");
    const QByteArray bmp = Fixtures::encoded(sample(), "bmp");
    const QByteArray corrupt("\x89PNG\r\n\x1a\n but nothing after", 26);

    struct Case {
        const char *name;
        std::vector<std::pair<QString, QByteArray>> formats;
        QByteArray expectedData;
        const char *expectedMimeType;
        const char *expectedExtension;
    };
    const Case cases[] = {
        {"png beats tiff", {{tiffType, tiff}, {pngType, png}}, png, "image/png", "png"},
        {"png beats jpeg", {{jpegType, jpeg}, {pngType, png}}, png, "image/png", "png"},
        {"corrupt png falls through to tiff", {{pngType, corrupt}, {tiffType, tiff}}, tiff, "image/tiff", "tiff"},
        {"jpeg beats tiff, named jpg", {{tiffType, tiff}, {jpegType, jpeg}}, jpeg, "image/jpeg", "jpg"},
        {"empty png data falls through", {{pngType, {}}, {jpegType, jpeg}}, jpeg, "image/jpeg", "jpg"},
        {"tiff beats bmp", {{bmpType, bmp}, {tiffType, tiff}}, tiff, "image/tiff", "tiff"},
        // Converted by the storage, on its worker: nothing decoded here.
        {"bmp alone, its bytes taken as they are", {{bmpType, bmp}}, bmp, "image/bmp", "bmp"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QMimeData pasteboard;
        for (const auto &[format, data] : c.formats)
            pasteboard.setData(format, data);

        const std::optional<ClipboardImagePayload> payload = ClipboardImageService().imagePayload(pasteboard);

        ASSERT_TRUE(payload.has_value());
        EXPECT_EQ(payload->imageData, c.expectedData) << "stored unchanged";
        EXPECT_EQ(payload->mimeType, QString::fromLatin1(c.expectedMimeType));
        EXPECT_EQ(payload->fileExtension, QString::fromLatin1(c.expectedExtension));
        EXPECT_TRUE(payload->previewImage.isNull()) << "decoded later, on a worker";
        EXPECT_EQ(payload->width, 40);
        EXPECT_EQ(payload->height, 30);
        const std::optional<PastedImagePreview> preview = ClipboardImageService::decodePreview(payload->imageData);
        ASSERT_TRUE(preview.has_value());
        EXPECT_EQ(preview->image.size(), QSize(40, 30));
        EXPECT_EQ(preview->width, 40);
        EXPECT_EQ(preview->height, 30);
        EXPECT_FALSE(payload->suggestedCaption.has_value()) << "no text on the clipboard";
    }
}

TEST(ClipboardImageService, AnImageObjectAloneIsEncodedAsPng)
{
    const QImage image = sample({17, 9});
    QMimeData pasteboard;
    pasteboard.setImageData(image);

    const std::optional<ClipboardImagePayload> payload = ClipboardImageService().imagePayload(pasteboard);

    ASSERT_TRUE(payload.has_value());
    EXPECT_EQ(payload->mimeType, pngType);
    EXPECT_EQ(payload->fileExtension, QStringLiteral("png"));
    ASSERT_TRUE(payload->imageData.startsWith("\x89PNG"));
    EXPECT_EQ(Fixtures::decoded(payload->imageData).convertToFormat(QImage::Format_RGB32), image);
    EXPECT_EQ(payload->width, 17);
    EXPECT_EQ(payload->height, 9);
}

TEST(ClipboardImageService, GivesNothingWithoutAUsableImage)
{
    const QByteArray corrupt("not an image at all");
    struct Case {
        const char *name;
        std::function<void(QMimeData &)> fill;
    };
    const Case cases[] = {
        {"empty clipboard", [](QMimeData &) {}},
        {"text only", [](QMimeData &m) { m.setText(QStringLiteral("hello")); }},
        {"corrupt data of every type",
         [&](QMimeData &m) {
             m.setData(pngType, corrupt);
             m.setData(jpegType, corrupt);
             m.setData(tiffType, corrupt);
         }},
        {"null image object", [](QMimeData &m) { m.setImageData(QImage()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QMimeData pasteboard;
        c.fill(pasteboard);
        EXPECT_FALSE(ClipboardImageService().imagePayload(pasteboard).has_value());
    }
}

TEST(ClipboardImageService, SizeIsInPointsOfTheImagesOwnResolution)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        qint64 width;
        qint64 height;
        QString type = pngType;
    };
    // 5669 dots per metre is 144 per inch (two pixels a point), 14173 is 360 per inch (five a point).
    const Case cases[] = {
        {"144 dpi halves the pixel size", Fixtures::encoded(withDotsPerMeter(sample({1280, 720}), 5669, 5669), "png"),
         640, 360},
        {"no stored resolution counts one point a pixel",
         Fixtures::withoutPngChunk(Fixtures::encoded(withDotsPerMeter(sample({300, 200}), 5669, 5669), "png"), "pHYs"),
         300, 200},
        {"10.5 by 3.4 points round to 11 by 3",
         Fixtures::encoded(withDotsPerMeter(sample({21, 17}), 5669, 14173), "png"), 11, 3},
        // Decoded at a smaller size straight from the file, whose resolution is the header's as it stands.
        {"a JPEG at 144 dpi", Fixtures::encoded(withDotsPerMeter(sample({1280, 720}), 5669, 5669), "jpeg"), 640, 360, jpegType},
        {"a TIFF at 144 dpi", Fixtures::encoded(withDotsPerMeter(sample({1280, 720}), 5669, 5669), "tiff"), 640, 360, tiffType},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QMimeData pasteboard;
        pasteboard.setData(c.type, c.bytes);

        const std::optional<ClipboardImagePayload> payload = ClipboardImageService().imagePayload(pasteboard);
        ASSERT_TRUE(payload.has_value());
        // The header tells pixels; the resolution is known once decoded.
        const std::optional<PastedImagePreview> preview = ClipboardImageService::decodePreview(payload->imageData);

        ASSERT_TRUE(preview.has_value());
        EXPECT_EQ(preview->width, c.width);
        EXPECT_EQ(preview->height, c.height);
    }
}

TEST(ClipboardImageService, SuggestsTheClipboardTextTrimmedAsCaption)
{
    struct Case {
        const char *name;
        std::optional<QString> text;
        std::optional<QString> caption;
    };
    const Case cases[] = {
        {"trimmed at both ends", QStringLiteral("  Whiteboard\tsketch \n"), QStringLiteral("Whiteboard\tsketch")},
        {"blanks only give an empty caption", QStringLiteral(" \n\t "), QString()},
        {"no text gives none", std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QMimeData pasteboard;
        pasteboard.setData(pngType, Fixtures::encoded(sample(), "png"));
        if (c.text)
            pasteboard.setText(*c.text);

        const std::optional<ClipboardImagePayload> payload = ClipboardImageService().imagePayload(pasteboard);

        ASSERT_TRUE(payload.has_value());
        EXPECT_EQ(payload->suggestedCaption, c.caption);
    }
}

TEST(ClipboardImageService, EveryPayloadHasItsOwnId)
{
    QMimeData pasteboard;
    pasteboard.setData(pngType, Fixtures::encoded(sample(), "png"));
    const ClipboardImageService service;

    const std::optional<ClipboardImagePayload> first = service.imagePayload(pasteboard);
    const std::optional<ClipboardImagePayload> second = service.imagePayload(pasteboard);

    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first->id.isNull());
    EXPECT_NE(first->id, second->id);
    EXPECT_NE(*first, *second);
}
