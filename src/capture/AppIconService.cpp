#include "capture/AppIconService.h"

#include "capture/URLNormalizer.h"
#include "capture/WebsiteIconService.h"
#include "platform/FileManager.h"
#include "store/ContextRecord.h"
#include "store/TallowMarkDiagnostics.h"
#include "store/TallowMarkReleaseConfiguration.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>

namespace tallowmark {

namespace {

QString resolveCacheDirectory(FileManager &fileManager)
{
    try {
        TallowMarkReleaseConfiguration::migrateLegacyAppIconCacheIfNeeded(fileManager);
    } catch (const std::exception &) {
        // The former cache stays where it is; the icons are drawn again.
    }
    return TallowMarkReleaseConfiguration::cacheDirectory(fileManager, QStringLiteral("AppIconCache")).value_or(QString());
}

bool hasPositiveSize(const QImage &image)
{
    return !image.isNull() && image.width() > 0 && image.height() > 0;
}

} // namespace

AppIconService::AppIconService(FileManager &fileManager, Workspace &workspace, WebsiteIconService &websiteIconService)
    : m_fileManager(fileManager)
    , m_workspace(workspace)
    , m_websiteIconService(websiteIconService)
    , m_cacheDirectory(resolveCacheDirectory(fileManager))
{
}

QString AppIconService::sanitize(const QString &text)
{
    static const QRegularExpression dropped(QStringLiteral("[^a-z0-9._-]+"));
    QString result = text.toLower();
    result.replace(dropped, QStringLiteral("-"));
    const auto isTrimmed = [](QChar c) { return c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('_'); };
    while (!result.isEmpty() && isTrimmed(result.front()))
        result.remove(0, 1);
    while (!result.isEmpty() && isTrimmed(result.back()))
        result.chop(1);
    return result.isEmpty() ? QStringLiteral("unknown-app") : result;
}

QString AppIconService::cacheKey(const ActiveAppContext &app)
{
    if (app.bundleIdentifier && !app.bundleIdentifier->isEmpty())
        return QStringLiteral("bundle-") + sanitize(*app.bundleIdentifier);
    return QStringLiteral("app-name-") + sanitize(app.normalizedAppName());
}

QRectF AppIconService::aspectFitRect(QSizeF sourceSize, QSizeF targetSize)
{
    const qreal scale = std::min(targetSize.width() / std::max<qreal>(sourceSize.width(), 1),
                                 targetSize.height() / std::max<qreal>(sourceSize.height(), 1));
    const qreal width = sourceSize.width() * scale;
    const qreal height = sourceSize.height() * scale;
    return QRectF((targetSize.width() - width) * 0.5, (targetSize.height() - height) * 0.5, width, height);
}

std::optional<QByteArray> AppIconService::pngData(const QImage &image, QSize target)
{
    if (image.isNull() || target.isEmpty())
        return std::nullopt;
    const QSizeF sourceSize = hasPositiveSize(image) ? QSizeF(image.size()) : QSizeF(target);
    QImage canvas(target, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(aspectFitRect(sourceSize, QSizeF(target)), image, QRectF(QPointF(0, 0), sourceSize));
    }
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !canvas.save(&buffer, "PNG"))
        return std::nullopt;
    return png;
}

QImage AppIconService::makeLetterIcon(const QString &name)
{
    QImage image(iconSide, iconSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // 135 degrees: from the lower right corner to the upper left one.
    QLinearGradient gradient(QPointF(iconSide, iconSide), QPointF(0, 0));
    gradient.setColorAt(0, QColor::fromRgbF(0.19f, 0.23f, 0.28f));
    gradient.setColorAt(1, QColor::fromRgbF(0.08f, 0.10f, 0.13f));
    painter.fillRect(image.rect(), gradient);

    const QString trimmed = name.trimmed();
    QString letter = QStringLiteral("?");
    if (!trimmed.isEmpty()) {
        // One whole character, a surrogate pair included.
        const qsizetype length = trimmed.at(0).isHighSurrogate() && trimmed.size() > 1 ? 2 : 1;
        letter = trimmed.left(length).toUpper();
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(58);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, iconSide, iconSide), Qt::AlignCenter, letter);
    return image;
}

std::optional<QImage> AppIconService::normalizedCachedIcon(const QImage &image, const QString &key)
{
    const QString path = m_cacheDirectory.isEmpty() ? QString() : QDir(m_cacheDirectory).filePath(key + QStringLiteral(".png"));
    if (const auto kept = m_normalized.constFind(key);
        kept != m_normalized.cend() && kept->source == image && (path.isEmpty() || QFileInfo::exists(path)))
        return kept->icon;
    std::optional<QImage> icon = normalizedIcon(image, path, key);
    // The apps of a working day; a long session's many are dropped together (the icons stay shared
    // with the apps' own while they are in use).
    if (m_normalized.size() >= 16)
        m_normalized.clear();
    if (icon)
        m_normalized.insert(key, {image, *icon});
    else
        m_normalized.remove(key);
    return icon;
}

std::optional<QImage> AppIconService::normalizedIcon(const QImage &image, const QString &path, const QString &key)
{
    const std::optional<QByteArray> png = pngData(image, QSize(iconSide, iconSide));
    if (!png)
        return std::nullopt;
    if (path.isEmpty())
        return QImage::fromData(*png, "PNG");
    QString error;
    try {
        m_fileManager.createDirectory(m_cacheDirectory);
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly))
            FileManager::restrictToOwner(file);
        if (!file.isOpen() || file.write(*png) != png->size() || !file.commit())
            error = file.errorString();
    } catch (const std::exception &exception) {
        error = QString::fromUtf8(exception.what());
    }
    if (error.isEmpty()) {
        const QImage loaded(path);
        return loaded.isNull() ? std::nullopt : std::optional<QImage>(loaded);
    }
    log(QStringLiteral("failed to save cached icon; key=") + key + QStringLiteral(" error=") + error, TallowMarkDiagnosticsLevel::error);
    return QImage::fromData(*png, "PNG");
}

QImage AppIconService::icon(const ActiveAppContext &app)
{
    const QString key = cacheKey(app);
    if (app.icon && hasPositiveSize(*app.icon)) {
        log(QStringLiteral("icon loaded from running app; key=") + key + QStringLiteral(" app=") + app.appName);
        return normalizedCachedIcon(*app.icon, key).value_or(*app.icon);
    }
    if (app.bundleURL && app.bundleURL->isLocalFile()) {
        const QString path = app.bundleURL->toLocalFile();
        const QImage bundleIcon = m_workspace.iconForFile(path);
        if (hasPositiveSize(bundleIcon)) {
            log(QStringLiteral("icon loaded from bundle path; key=") + key + QStringLiteral(" path=") + path);
            return normalizedCachedIcon(bundleIcon, key).value_or(bundleIcon);
        }
    }
    const QString cachePath = QDir(m_cacheDirectory).filePath(key + QStringLiteral(".png"));
    const QImage cached = m_cacheDirectory.isEmpty() ? QImage() : QImage(cachePath);
    if (!cached.isNull()) {
        log(QStringLiteral("icon loaded from cache; key=") + key + QStringLiteral(" path=") + cachePath);
        return cached;
    }
    const QImage letter = makeLetterIcon(app.appName);
    log(QStringLiteral("fallback icon generated; key=") + key + QStringLiteral(" app=") + app.appName);
    return normalizedCachedIcon(letter, key).value_or(letter);
}

std::optional<QImage> AppIconService::icon(const ContextRecord &record)
{
    const std::optional<AppContextType> kind = record.contextType();
    if (kind == AppContextType::project) {
        if (auto image = sourceAppIcon(record)) {
            log(QStringLiteral("project icon loaded from source app; contextId=") + record.id);
            return image;
        }
    }
    if (record.iconPath) {
        const QImage stored(*record.iconPath);
        if (hasPositiveSize(stored)) {
            log(QStringLiteral("icon loaded from context icon_path; contextId=") + record.id + QStringLiteral(" path=")
                + *record.iconPath);
            return stored;
        }
    }
    if (kind == AppContextType::browserDomain || kind == AppContextType::browserURL) {
        if (const auto domain = websiteDomain(record)) {
            std::optional<QImage> image = m_websiteIconService.cachedIcon(*domain);
            if (image)
                log(QStringLiteral("website favicon loaded from shared cache; contextId=") + record.id
                    + QStringLiteral(" domain=") + *domain);
            else
                log(QStringLiteral("website favicon unavailable; view fallback will be used contextId=") + record.id
                    + QStringLiteral(" domain=") + *domain, TallowMarkDiagnosticsLevel::error);
            return image;
        }
    }
    if (kind == AppContextType::app || kind == AppContextType::project)
        return sourceAppIcon(record);
    return std::nullopt;
}

std::optional<QImage> AppIconService::sourceAppIcon(const ContextRecord &record)
{
    ActiveAppContext app;
    app.appName = record.sourceAppName.value_or(record.title);
    app.bundleIdentifier = record.sourceAppBundleId;
    if (record.sourceAppBundleId) {
        const QList<RunningApplication> running = m_workspace.runningApplications(*record.sourceAppBundleId);
        if (!running.isEmpty()) {
            const RunningApplication &first = running.first();
            app.processIdentifier = first.processIdentifier;
            if (!first.icon.isNull())
                app.icon = first.icon;
            if (first.bundlePath)
                app.bundleURL = QUrl::fromLocalFile(*first.bundlePath);
        }
        if (!app.bundleURL) {
            if (const auto path = m_workspace.urlForApplication(*record.sourceAppBundleId))
                app.bundleURL = QUrl::fromLocalFile(*path);
        }
    }
    app.detectedAt = record.lastSeenAt.value_or(record.updatedAt);
    return icon(app);
}

std::optional<QString> AppIconService::websiteDomain(const ContextRecord &record)
{
    if (record.subtitle && record.subtitle->contains(QLatin1Char('.')))
        return URLNormalizer::normalizeDomain(*record.subtitle);
    if (record.key.startsWith(QLatin1String("domain:")))
        return URLNormalizer::normalizeDomain(record.key.mid(int(qstrlen("domain:"))));
    return std::nullopt;
}

void AppIconService::log(const QString &message, TallowMarkDiagnosticsLevel level) const
{
    TallowMarkDiagnostics::log(message, QStringLiteral("[TallowMarkAppIcon]"), m_logger, level);
}

} // namespace tallowmark
