#include "capture/LinkMetadataService.h"

#include "capture/DomainDisplayNameFormatter.h"
#include "capture/WebsiteIconService.h"
#include "core/GuardedCompletion.h"
#include "core/RunAndPost.h"
#include "platform/ProcessWide.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace tallowmark {

namespace {

// Lower case without one leading "www.", the form titles and favicons are looked up by.
QString lookupDomain(const QString &domain)
{
    QString lowered = domain.toLower();
    if (lowered.startsWith(QLatin1String("www.")))
        lowered.remove(0, 4);
    return lowered;
}

} // namespace

struct LinkMetadataService::TitleLookup {
    QUrl url;
    QString domain;
    GuardedCompletion<std::optional<QString>> completion;
};

QStringList LinkMetadataService::videoSiteDomains()
{
    return {QStringLiteral("youtube.com"), QStringLiteral("youtu.be")};
}

LinkMetadataService &LinkMetadataService::shared()
{
    return processWide<LinkMetadataService>(
        [] { return new LinkMetadataService(HttpClient::shared(), WebsiteIconService::shared()); });
}

LinkMetadataService::LinkMetadataService(HttpClient &httpClient, WebsiteIconService &iconService, QObject *parent)
    : LinkMetadataService(httpClient, iconService, Configuration(), parent)
{
}

LinkMetadataService::LinkMetadataService(HttpClient &httpClient, WebsiteIconService &iconService,
                                         Configuration configuration, QObject *parent)
    : QObject(parent)
    , m_httpClient(httpClient)
    , m_iconService(iconService)
    , m_configuration(std::move(configuration))
{
    m_readerPool.setMaxThreadCount(1);
}

LinkMetadataService::~LinkMetadataService()
{
    m_readerPool.waitForDone();
}

void LinkMetadataService::enrich(const QUrl &url, const QString &domain, QObject *context,
                                 Completion<LinkMetadataResult> completion)
{
    const QString d = lookupDomain(domain);
    const QString fallback = DomainDisplayNameFormatter::displayName(d);
    const GuardedCompletion<LinkMetadataResult> done(context, std::move(completion));
    fetchBestTitle(url, d, this, [this, url, d, fallback, done](std::optional<QString> title) {
        const QString chosen = title.value_or(fallback);
        faviconPath(url, d, this, [chosen, done](QString path) { done(LinkMetadataResult{chosen, path}); });
    });
}

void LinkMetadataService::fetchBestTitle(const QUrl &url, const QString &domain, QObject *context,
                                         Completion<std::optional<QString>> completion)
{
    auto lookup = std::make_shared<TitleLookup>(TitleLookup{url, domain, {context, std::move(completion)}});
    if (!videoSiteDomains().contains(domain)) {
        continueWithPage(lookup);
        return;
    }
    fetchOEmbedTitle(videoSiteOEmbedURL(url), [this, lookup](std::optional<QString> candidate) {
        if (isAcceptable(candidate, lookup->domain))
            lookup->completion(candidate);
        else
            continueWithPage(lookup);
    });
}

void LinkMetadataService::faviconPath(const QUrl &, const QString &domain, QObject *context,
                                      Completion<QString> completion)
{
    m_iconService.fetchAndCacheFavicon(lookupDomain(domain), false, context,
                                       [completion = std::move(completion)](std::optional<QString> path) {
                                           completion(path.value_or(QString()));
                                       });
}

QUrl LinkMetadataService::videoSiteOEmbedURL(const QUrl &url) const
{
    QUrl address = m_configuration.videoSiteOEmbedEndpoint;
    // Fully escaped, so that the link's own "&" and "+" stay inside the url value.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("url"),
                       QString::fromLatin1(QUrl::toPercentEncoding(url.toString(QUrl::FullyEncoded))));
    query.addQueryItem(QStringLiteral("format"), QStringLiteral("json"));
    address.setQuery(query);
    return address;
}

void LinkMetadataService::continueWithPage(const std::shared_ptr<TitleLookup> &lookup)
{
    fetchHTML(lookup->url, [this, lookup](std::optional<LinkTitleExtractor::PageTitles> titles) {
        if (!titles)
            lookup->completion(std::nullopt);
        else
            continueWithPageTitles(lookup, *titles);
    });
}

void LinkMetadataService::continueWithPageTitles(const std::shared_ptr<TitleLookup> &lookup,
                                                 const LinkTitleExtractor::PageTitles &titles)
{
    auto fromPage = [this, lookup, titles] {
        for (const std::optional<QString> &candidate : {titles.metaTitle, titles.jsonLDTitle, titles.title}) {
            if (isAcceptable(candidate, lookup->domain)) {
                lookup->completion(candidate);
                return;
            }
        }
        lookup->completion(std::nullopt);
    };
    if (!titles.oEmbedURL) {
        fromPage();
        return;
    }
    fetchOEmbedTitle(*titles.oEmbedURL, [this, lookup, fromPage](std::optional<QString> candidate) {
        if (isAcceptable(candidate, lookup->domain))
            lookup->completion(candidate);
        else
            fromPage();
    });
}

bool LinkMetadataService::isAcceptable(const std::optional<QString> &candidate, const QString &domain) const
{
    return candidate && !LinkTitleExtractor::isGenericTitle(*candidate, domain);
}

void LinkMetadataService::fetchHTML(const QUrl &url, Completion<std::optional<LinkTitleExtractor::PageTitles>> completion)
{
    HttpRequest request;
    request.url = url;
    request.timeout = m_configuration.requestTimeout;
    request.cachePolicy = HttpRequest::CachePolicy::useCachedElseLoad;
    request.headers = {{QByteArray("Accept"), QByteArray(pageAccept)},
                       {QByteArray("User-Agent"), QByteArray(pageUserAgent)}};
    request.maxBodyBytes = maximumPageBytes;
    // A link to a video or an archive is no page; a server that names no type may still send one.
    request.acceptedContentTypes = {QStringLiteral("text/html"), QStringLiteral("application/xhtml+xml")};
    m_httpClient.get(request, this, [this, url, completion = std::move(completion)](HttpResult result) {
        if (!result || !result->isSuccess()) {
            completion(std::nullopt);
            return;
        }
        const QByteArray body = result->body;
        const bool truncated = result->truncated;
        runAndPost(
            &m_readerPool, this,
            [body, truncated, url]() -> std::optional<LinkTitleExtractor::PageTitles> {
                const std::optional<QString> text = LinkTitleExtractor::decodePageText(body, truncated);
                if (!text)
                    return std::nullopt;
                return LinkTitleExtractor::extractPageTitles(*text, url);
            },
            [completion](std::optional<LinkTitleExtractor::PageTitles> titles) { completion(titles); });
    });
}

void LinkMetadataService::fetchOEmbedTitle(const QUrl &address, Completion<std::optional<QString>> completion)
{
    HttpRequest request;
    request.url = address;
    request.timeout = m_configuration.requestTimeout;
    request.cachePolicy = HttpRequest::CachePolicy::useCachedElseLoad;
    request.maxBodyBytes = maximumOEmbedBytes;
    m_httpClient.get(request, this, [completion = std::move(completion)](HttpResult result) {
        if (!result || !result->isSuccess() || result->truncated) {
            completion(std::nullopt);
            return;
        }
        const QJsonDocument document = QJsonDocument::fromJson(result->body);
        const QJsonValue title = document.isObject() ? document.object().value(QLatin1String("title")) : QJsonValue();
        if (!title.isString()) {
            completion(std::nullopt);
            return;
        }
        completion(LinkTitleExtractor::cleanTitle(title.toString()));
    });
}

} // namespace tallowmark

#include "moc_LinkMetadataService.cpp"
