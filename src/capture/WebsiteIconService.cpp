#include "capture/WebsiteIconService.h"

#include "capture/URLNormalizer.h"
#include "platform/FileManager.h"
#include "platform/BuildInfo.h"
#include "platform/ProcessWide.h"
#include "store/TallowMarkDiagnostics.h"
#include "store/TallowMarkReleaseConfiguration.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <exception>

namespace tallowmark {

namespace {

const QString websiteIconLogPrefix = QStringLiteral("[TallowMarkWebsiteIcon]");
constexpr int faviconPixelSize = 128;
// A favicon is a few kilobytes; anything near this is no favicon.
constexpr qint64 maximumFaviconBytes = 2 * 1024 * 1024;

} // namespace

WebsiteIconService &WebsiteIconService::shared()
{
    return processWide<WebsiteIconService>([] {
        Configuration configuration;
        configuration.faviconServiceURL = faviconServiceURL(UserDefaults::standard());
        return new WebsiteIconService(FileManager::defaultManager(), HttpClient::shared(), configuration);
    });
}

QUrl WebsiteIconService::defaultFaviconServiceURL()
{
    return QUrl(QString::fromUtf8(buildinfo::faviconServiceUrl));
}

QUrl WebsiteIconService::faviconServiceURL(const UserDefaults &defaults)
{
    if (!faviconServiceURLKey.isSet(defaults))
        return defaultFaviconServiceURL();
    const QString text = faviconServiceURLKey.read(defaults).trimmed();
    if (text.isEmpty())
        return QUrl();
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http")) && !url.host().isEmpty())
        return url;
    TallowMarkDiagnostics::log(QStringLiteral("favicon service setting skipped; key=") + faviconServiceURLKey.name()
                                   + QStringLiteral(" reason=not an http or https address; favicons are not fetched"),
                               websiteIconLogPrefix, Logger(QStringLiteral("WebsiteIcon")), TallowMarkDiagnosticsLevel::warning);
    return QUrl();
}

WebsiteIconService::WebsiteIconService(FileManager &fileManager, HttpClient &httpClient, QObject *parent)
    : WebsiteIconService(fileManager, httpClient, Configuration(), parent)
{
}

WebsiteIconService::WebsiteIconService(FileManager &fileManager, HttpClient &httpClient, Configuration configuration,
                                       QObject *parent)
    : QObject(parent)
    , m_fileManager(fileManager)
    , m_httpClient(httpClient)
    , m_configuration(std::move(configuration))
    , m_cacheDirectory(
          TallowMarkReleaseConfiguration::cacheDirectory(fileManager, QStringLiteral("FaviconCache")).value_or(QString()))
    , m_logger(QStringLiteral("WebsiteIcon"))
{
}

QString WebsiteIconService::sanitizedCacheFilename(const QString &domain)
{
    static const QRegularExpression outside(QStringLiteral("[^a-z0-9.-]"));
    QString name = URLNormalizer::normalizeDomain(domain);
    name.replace(outside, QStringLiteral("-"));
    qsizetype start = 0;
    qsizetype end = name.size();
    auto trimmable = [](QChar c) { return c == QLatin1Char('.') || c == QLatin1Char('-'); };
    while (start < end && trimmable(name[start]))
        ++start;
    while (end > start && trimmable(name[end - 1]))
        --end;
    name = name.mid(start, end - start);
    return name.isEmpty() ? QStringLiteral("unknown-domain") : name;
}

QString WebsiteIconService::cacheFilePath(const QString &normalizedDomain) const
{
    return m_cacheDirectory + QLatin1Char('/') + sanitizedCacheFilename(normalizedDomain) + QStringLiteral(".png");
}

std::optional<QString> WebsiteIconService::cachedIconPath(const QString &domain) const
{
    const QString normalized = URLNormalizer::normalizeDomain(domain);
    const QString path = cacheFilePath(normalized);
    if (!m_cacheDirectory.isEmpty() && m_fileManager.exists(path)) {
        log(QStringLiteral("favicon cache hit; domain=") + normalized + QStringLiteral(" path=") + path);
        return path;
    }
    log(QStringLiteral("favicon cache miss; domain=") + normalized);
    return std::nullopt;
}

std::optional<QImage> WebsiteIconService::cachedIcon(const QString &domain) const
{
    const std::optional<QString> path = cachedIconPath(domain);
    if (!path)
        return std::nullopt;
    QImage image(*path);
    if (!image.isNull() && image.width() > 0 && image.height() > 0)
        return image;
    log(QStringLiteral("favicon load failed; domain=") + domain + QStringLiteral(" path=") + *path
        + QStringLiteral(" reason=invalid image"), TallowMarkDiagnosticsLevel::error);
    return std::nullopt;
}

void WebsiteIconService::fetchAndCacheFavicon(const QString &domain, bool forceRefresh, QObject *context,
                                              Completion completion)
{
    const QString normalized = URLNormalizer::normalizeDomain(domain);
    if (forceRefresh && m_refreshedDomainsThisSession.contains(normalized)) {
        completeLater(context, std::move(completion), cachedIconPath(normalized));
        return;
    }
    if (!forceRefresh) {
        if (std::optional<QString> path = cachedIconPath(normalized)) {
            completeLater(context, std::move(completion), std::move(path));
            return;
        }
    }
    Waiter waiter(context, std::move(completion));
    if (const auto running = m_inFlightFetches.find(normalized); running != m_inFlightFetches.end()) {
        running->push_back(std::move(waiter));
        return;
    }
    log(QStringLiteral("favicon cache miss; fetching domain=") + normalized + QStringLiteral(" forceRefresh=")
        + (forceRefresh ? QStringLiteral("true") : QStringLiteral("false")));
    std::vector<Waiter> waiters;
    waiters.push_back(std::move(waiter));
    m_inFlightFetches.insert(normalized, std::move(waiters));
    startFetch(normalized);
}

void WebsiteIconService::refreshFaviconIfNeeded(const QString &domain, QObject *context, Completion completion)
{
    const QString normalized = URLNormalizer::normalizeDomain(domain);
    if (m_refreshedDomainsThisSession.contains(normalized)) {
        completeLater(context, std::move(completion), cachedIconPath(normalized));
        return;
    }
    fetchAndCacheFavicon(normalized, true, context, std::move(completion));
}

QUrl WebsiteIconService::faviconRequestURL(const QString &normalizedDomain) const
{
    QUrl url = m_configuration.faviconServiceURL;
    url.setPath(QStringLiteral("/s2/favicons"));
    // Fully escaped, so that a domain can never add keys of its own to the query.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("domain"), QString::fromLatin1(QUrl::toPercentEncoding(normalizedDomain)));
    query.addQueryItem(QStringLiteral("sz"), QString::number(faviconPixelSize));
    url.setQuery(query);
    return url;
}

void WebsiteIconService::startFetch(const QString &normalizedDomain)
{
    if (m_configuration.faviconServiceURL.isEmpty()) {
        // Fetching is turned off in the settings: the cache holds all there is.
        QTimer::singleShot(0, this, [this, normalizedDomain] {
            const std::vector<Waiter> waiters = m_inFlightFetches.take(normalizedDomain);
            m_refreshedDomainsThisSession.insert(normalizedDomain);
            const std::optional<QString> path = cachedIconPath(normalizedDomain);
            for (const Waiter &waiter : waiters)
                waiter(path);
        });
        return;
    }
    const QUrl url = faviconRequestURL(normalizedDomain);
    if (!url.isValid()) {
        QTimer::singleShot(0, this, [this, normalizedDomain] { finishFetch(normalizedDomain, std::nullopt); });
        return;
    }
    HttpRequest request;
    request.url = url;
    request.timeout = m_configuration.requestTimeout;
    request.cachePolicy = HttpRequest::CachePolicy::reloadIgnoringCache;
    request.maxBodyBytes = maximumFaviconBytes;
    m_httpClient.get(request, this, [this, normalizedDomain](HttpResult result) {
        finishFetch(normalizedDomain, saveFavicon(normalizedDomain, result));
    });
}

std::optional<QString> WebsiteIconService::saveFavicon(const QString &normalizedDomain, const HttpResult &result)
{
    std::optional<QByteArray> png;
    if (result && result->isSuccess() && !result->truncated) {
        const QImage image = QImage::fromData(result->body);
        if (!image.isNull() && image.width() > 0 && image.height() > 0)
            png = normalizedPNGData(image, QSize(faviconPixelSize, faviconPixelSize));
    }
    if (!png || png->isEmpty() || m_cacheDirectory.isEmpty()) {
        log(QStringLiteral("favicon fetch failed; domain=") + normalizedDomain, TallowMarkDiagnosticsLevel::error);
        return std::nullopt;
    }

    const QString path = cacheFilePath(normalizedDomain);
    QString error;
    try {
        m_fileManager.createDirectory(m_cacheDirectory);
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly))
            FileManager::restrictToOwner(file);
        if (!file.isOpen() || file.write(*png) != png->size() || !file.commit())
            error = file.errorString();
    } catch (const FileManagerError &failure) {
        error = QString::fromStdString(failure.what());
    }
    if (!error.isNull()) {
        log(QStringLiteral("favicon save failed; domain=") + normalizedDomain + QStringLiteral(" error=") + error, TallowMarkDiagnosticsLevel::error);
        return std::nullopt;
    }
    log(QStringLiteral("favicon fetched and saved; domain=") + normalizedDomain + QStringLiteral(" path=") + path);
    return path;
}

void WebsiteIconService::finishFetch(const QString &normalizedDomain, std::optional<QString> path)
{
    const std::vector<Waiter> waiters = m_inFlightFetches.take(normalizedDomain);
    m_refreshedDomainsThisSession.insert(normalizedDomain);
    if (path)
        log(QStringLiteral("favicon fetched and saved path=") + *path + QStringLiteral(" domain=") + normalizedDomain);
    else
        log(QStringLiteral("favicon fetch failed; domain=") + normalizedDomain, TallowMarkDiagnosticsLevel::error);
    for (const Waiter &waiter : waiters)
        waiter(path);
}

void WebsiteIconService::completeLater(QObject *context, Completion completion, std::optional<QString> path)
{
    QTimer::singleShot(0, this, [done = Waiter(context, std::move(completion)), path = std::move(path)] { done(path); });
}

std::optional<QByteArray> WebsiteIconService::normalizedPNGData(const QImage &image, QSize target)
{
    if (target.isEmpty())
        return std::nullopt;
    const QSizeF source = image.width() > 0 && image.height() > 0 ? QSizeF(image.size()) : QSizeF(target);
    const double scale = std::min(target.width() / std::max(source.width(), 1.0),
                                  target.height() / std::max(source.height(), 1.0));
    const double width = source.width() * scale;
    const double height = source.height() * scale;
    const QRectF drawing((target.width() - width) * 0.5, (target.height() - height) * 0.5, width, height);

    QImage canvas(target, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull())
        return std::nullopt;
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setOpacity(1.0);
        if (!image.isNull())
            painter.drawImage(drawing, image, QRectF(QPointF(0, 0), source));
    }
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !canvas.save(&buffer, "PNG") || png.isEmpty())
        return std::nullopt;
    return png;
}

void WebsiteIconService::log(const QString &message, TallowMarkDiagnosticsLevel level) const
{
    TallowMarkDiagnostics::log(message, websiteIconLogPrefix, m_logger, level);
}

} // namespace tallowmark

#include "moc_WebsiteIconService.cpp"
