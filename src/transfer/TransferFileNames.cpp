#include "transfer/TransferFileNames.h"

#include <QRegularExpression>
#include <QUuid>

#include <algorithm>

namespace tallowmark::TransferFileNames {

namespace {

constexpr qsizetype fileNameByteLimit = 255;

// The longest prefix of `text` whose UTF-8 form has at most `bytes` bytes, never splitting a
// surrogate pair.
QString truncatedToUtf8Bytes(const QString &text, qsizetype bytes)
{
    qsizetype used = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const char32_t codePoint = text.at(end).isHighSurrogate() && end + 1 < text.size()
                && text.at(end + 1).isLowSurrogate()
            ? QChar::surrogateToUcs4(text.at(end), text.at(end + 1))
            : text.at(end).unicode();
        const qsizetype width = codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
        if (used + width > bytes)
            break;
        used += width;
        end += codePoint >= 0x10000 ? 2 : 1;
    }
    return text.left(end);
}

} // namespace

QString mimeExtension(const QString &mimeType)
{
    const QString lowered = mimeType.toLower();
    if (lowered == QLatin1String("image/jpeg"))
        return QStringLiteral("jpg");
    if (lowered == QLatin1String("image/gif"))
        return QStringLiteral("gif");
    if (lowered == QLatin1String("image/webp"))
        return QStringLiteral("webp");
    if (lowered == QLatin1String("image/heic"))
        return QStringLiteral("heic");
    return QStringLiteral("png");
}

QString lastPathComponent(const QString &path)
{
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    return slash < 0 || trimmed.size() == 1 ? trimmed : trimmed.mid(slash + 1);
}

QString pathExtension(const QString &path)
{
    const QString name = lastPathComponent(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return {};
    return name.mid(dot + 1);
}

QString bundleAssetName(const QString &id, const QString &sourcePath, const QString &fallbackExtension)
{
    const QString extension = pathExtension(sourcePath);
    return id + QLatin1Char('.') + (extension.isEmpty() ? fallbackExtension : extension);
}

bool fitsFileName(const QString &name)
{
    return name.toUtf8().size() <= fileNameByteLimit;
}

QString sanitizedFilename(const QString &title)
{
    static const QRegularExpression forbidden(QStringLiteral("(?:[\\\\/:*?\"<>|]|(?!\\s)\\p{Cc})+"),
                                              QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression whitespace(QStringLiteral("\\s+"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    QString name = title.trimmed();
    name.replace(forbidden, QStringLiteral("-"));
    name.replace(whitespace, QStringLiteral(" "));
    return name.isEmpty() ? QStringLiteral("Untitled") : name;
}

QString uniqueMarkdownFileName(const QString &title, UsedMarkdownNames &used)
{
    const QString extension = QStringLiteral(".md");
    const QString stem = sanitizedFilename(title);
    // Names are only ever added: the numbers this stem found taken before are taken still.
    int &next = used.nextNumber[stem];
    for (int number = std::max(next, 1);; ++number) {
        const QString suffix = number == 1 ? QString() : QStringLiteral(" %1").arg(number);
        const qsizetype room = fileNameByteLimit - (suffix + extension).toUtf8().size();
        const QString name = truncatedToUtf8Bytes(stem, room) + suffix + extension;
        if (!used.names.contains(name)) {
            used.names.insert(name);
            next = number + 1;
            return name;
        }
    }
}

QString uniqueDestinationPath(const QString &preferredName, const QString &folder, const FileManager &fileManager)
{
    const QString preferred = folder + QLatin1Char('/') + preferredName;
    if (!fileManager.exists(preferred))
        return preferred;
    // The stem gives way to the UUID, so that a name as long as a name can be still fits with it; an
    // extension too long to keep beside the UUID is dropped.
    QString extension = pathExtension(preferredName);
    const QString stem = extension.isEmpty() ? preferredName : preferredName.chopped(extension.size() + 1);
    const QString uuid = QLatin1Char('-') + newUUIDString();
    QString suffix = uuid + (extension.isEmpty() ? QString() : QLatin1Char('.') + extension);
    if (!fitsFileName(suffix))
        suffix = uuid;
    const QString name = truncatedToUtf8Bytes(stem, fileNameByteLimit - suffix.toUtf8().size()) + suffix;
    return folder + QLatin1Char('/') + name;
}

QString newUUIDString()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace tallowmark::TransferFileNames
