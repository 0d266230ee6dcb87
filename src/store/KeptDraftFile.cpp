#include "store/KeptDraftFile.h"

#include "platform/RegularFile.h"
#include "store/ImageDecoding.h"
#include "store/TallowMarkReleaseConfiguration.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QUuid>

#include <algorithm>

namespace tallowmark {

namespace {

// A draft holds at most an item's text and one image; the file is never near this.
constexpr qint64 maximumFileBytes = 2LL * 1024 * 1024 * 1024 - 1;

struct ImageType {
    const char *mimeType;
    const char *fileExtension;
};
constexpr ImageType imageTypes[] = {
    {"image/png", "png"}, {"image/jpeg", "jpg"}, {"image/tiff", "tiff"}, {"image/bmp", "bmp"}};

QJsonObject imageObject(const ClipboardImagePayload &image)
{
    QJsonObject object{{QStringLiteral("id"), image.id.toString(QUuid::WithoutBraces)},
                       {QStringLiteral("data"), QString::fromLatin1(image.imageData.toBase64())},
                       {QStringLiteral("mimeType"), image.mimeType},
                       {QStringLiteral("fileExtension"), image.fileExtension}};
    if (image.width)
        object.insert(QStringLiteral("width"), double(*image.width));
    if (image.height)
        object.insert(QStringLiteral("height"), double(*image.height));
    if (image.suggestedCaption)
        object.insert(QStringLiteral("suggestedCaption"), *image.suggestedCaption);
    return object;
}

std::optional<qint64> size(const QJsonValue &value)
{
    if (!value.isDouble() || value.toDouble() < 1 || value.toDouble() > 1e9)
        return std::nullopt;
    return qint64(value.toDouble());
}

// Only the types the clipboard gives, so the extension can never lead a stored file elsewhere.
std::optional<ClipboardImagePayload> imageFrom(const QJsonObject &object)
{
    const QString mimeType = object.value(QStringLiteral("mimeType")).toString();
    const auto type = std::find_if(std::begin(imageTypes), std::end(imageTypes), [&](const ImageType &known) {
        return mimeType == QLatin1String(known.mimeType);
    });
    if (type == std::end(imageTypes))
        return std::nullopt;
    QByteArray data = QByteArray::fromBase64(object.value(QStringLiteral("data")).toString().toLatin1());
    QBuffer buffer(&data);
    if (data.isEmpty() || !buffer.open(QIODevice::ReadOnly))
        return std::nullopt;
    QImage preview = ImageDecoding::readScaled(buffer, ImageDecoding::composerPreviewMaximumSide);
    if (preview.isNull())
        return std::nullopt;
    QUuid id = QUuid::fromString(object.value(QStringLiteral("id")).toString());
    if (id.isNull())
        id = QUuid::createUuid();
    const QJsonValue caption = object.value(QStringLiteral("suggestedCaption"));
    return ClipboardImagePayload{
        .id = id,
        .imageData = std::move(data),
        .previewImage = std::move(preview),
        .mimeType = QString::fromLatin1(type->mimeType),
        .fileExtension = QString::fromLatin1(type->fileExtension),
        .width = size(object.value(QStringLiteral("width"))),
        .height = size(object.value(QStringLiteral("height"))),
        .suggestedCaption = caption.isString() ? std::optional<QString>(caption.toString()) : std::nullopt,
    };
}

} // namespace

KeptDraftFile::KeptDraftFile(FileManager &fileManager, std::optional<QString> fallbackFolder)
    : m_fileManager(fileManager)
    , m_fallbackFolder(std::move(fallbackFolder))
{
}

QString KeptDraftFile::userStateFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir(state).filePath(QStringLiteral("TallowMark"));
}

std::optional<QString> KeptDraftFile::path() const
{
    const std::optional<QString> base = m_fileManager.applicationSupportDirectory();
    if (!base)
        return std::nullopt;
    return QDir(QDir(*base).filePath(QString::fromLatin1(TallowMarkReleaseConfiguration::applicationSupportFolderName)))
        .filePath(QString::fromLatin1(fileName));
}

std::optional<QString> KeptDraftFile::fallbackPath() const
{
    if (!m_fallbackFolder || m_fallbackFolder->isEmpty())
        return std::nullopt;
    return QDir(*m_fallbackFolder).filePath(QString::fromLatin1(fileName));
}

namespace {

KeptDraftFile::Drafts readFile(const FileManager &fileManager, const std::optional<QString> &file)
{
    if (!file || !fileManager.exists(*file))
        return {};
    QByteArray bytes;
    try {
        bytes = RegularFile::read(*file, maximumFileBytes);
    } catch (const FileManagerError &) {
        return {};
    }
    const QJsonArray entries = QJsonDocument::fromJson(bytes).object().value(QStringLiteral("drafts")).toArray();
    KeptDraftFile::Drafts drafts;
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        const QString contextKey = entry.value(QStringLiteral("contextKey")).toString();
        const QJsonValue text = entry.value(QStringLiteral("text"));
        if (contextKey.isEmpty() || !text.isString())
            continue;
        KeptDraftFile::Draft draft{text.toString(), std::nullopt};
        if (const QJsonValue image = entry.value(QStringLiteral("image")); image.isObject())
            draft.image = imageFrom(image.toObject());
        if (draft.text.trimmed().isEmpty() && !draft.image)
            continue;
        drafts.insert(contextKey, std::move(draft));
    }
    return drafts;
}

} // namespace

KeptDraftFile::Drafts KeptDraftFile::read() const
{
    Drafts beside = readFile(m_fileManager, path());
    Drafts fallback = readFile(m_fileManager, fallbackPath());
    if (fallback.isEmpty())
        return beside;
    if (beside.isEmpty())
        return fallback;
    // The file written last holds a context's latest draft.
    const bool fallbackIsNewer = QFileInfo(*fallbackPath()).lastModified() >= QFileInfo(*path()).lastModified();
    Drafts &newer = fallbackIsNewer ? fallback : beside;
    Drafts &older = fallbackIsNewer ? beside : fallback;
    for (auto entry = older.cbegin(); entry != older.cend(); ++entry) {
        if (!newer.contains(entry.key()))
            newer.insert(entry.key(), entry.value());
    }
    return newer;
}

bool KeptDraftFile::writeFile(const FileManager &fileManager, const QString &file, const Drafts &drafts)
{
    try {
        if (drafts.isEmpty()) {
            if (fileManager.exists(file))
                fileManager.removeItem(file);
            return true;
        }
        QJsonArray entries;
        QStringList keys = drafts.keys();
        keys.sort();
        for (const QString &key : std::as_const(keys)) {
            const Draft &draft = drafts[key];
            QJsonObject entry{{QStringLiteral("contextKey"), key}, {QStringLiteral("text"), draft.text}};
            if (draft.image)
                entry.insert(QStringLiteral("image"), imageObject(*draft.image));
            entries.append(entry);
        }
        fileManager.createDirectory(QFileInfo(file).path());
        // No flush to the disk: the draft must outlive the program, and the rename already does.
        FileManager::writeAtomically(file, {QJsonDocument(QJsonObject{{QStringLiteral("drafts"), entries}}).toJson(
                                                QJsonDocument::Compact)},
                                     false);
        return true;
    } catch (const FileManagerError &) {
        return false;
    }
}

KeptDraftFile::Kept KeptDraftFile::write(const Drafts &drafts) const
{
    const std::optional<QString> beside = path();
    const std::optional<QString> fallback = fallbackPath();
    if (beside && writeFile(m_fileManager, *beside, drafts)) {
        // The store's place holds them all now.
        if (fallback)
            writeFile(m_fileManager, *fallback, {});
        return Kept::besideTheStore;
    }
    if (fallback && writeFile(m_fileManager, *fallback, drafts))
        return Kept::inTheStateFolder;
    return Kept::nowhere;
}

} // namespace tallowmark
