#pragma once

#include "capture/LinkMetadataResult.h"
#include "capture/LinkTitleExtractor.h"
#include "platform/HttpClient.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tallowmark {

class WebsiteIconService;

// Finds a readable title and the favicon of a saved link. Never fails towards its caller: every network
// or parsing failure moves on to the next source. Called on the main thread, where its requests wait;
// pages are read on a worker thread of its own, one at a time. Nothing is logged.
class LinkMetadataService final : public QObject {
    Q_OBJECT

public:
    struct Configuration {
        // The video site's oEmbed endpoint, asked with the keys url and format for links on its own two
        // domains (videoSiteDomains), compared exactly.
        QUrl videoSiteOEmbedEndpoint = QUrl(QStringLiteral("https://www.youtube.com/oembed"));
        std::chrono::milliseconds requestTimeout{std::chrono::seconds(6)};
    };

    // Completions run on the main thread after the call has returned, and never once their context
    // object is gone.
    template <typename T>
    using Completion = std::function<void(T)>;

    static constexpr const char *pageAccept = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
    static constexpr const char *pageUserAgent = "Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0) AppleWebKit/537.36 "
                                                 "(KHTML, like Gecko) Chrome/124.0 Safari/537.36";
    // Page heads hold the titles; a body past this is cut off and read as far as it came.
    static constexpr qint64 maximumPageBytes = 2 * 1024 * 1024;
    static constexpr qint64 maximumOEmbedBytes = 256 * 1024;

    static QStringList videoSiteDomains();

    static LinkMetadataService &shared();

    LinkMetadataService(HttpClient &httpClient, WebsiteIconService &iconService, QObject *parent = nullptr);
    LinkMetadataService(HttpClient &httpClient, WebsiteIconService &iconService, Configuration configuration,
                        QObject *parent = nullptr);
    ~LinkMetadataService() override;

    // The best title (else the domain's display name) and the favicon path, the title first.
    void enrich(const QUrl &url, const QString &domain, QObject *context, Completion<LinkMetadataResult> completion);
    // The first acceptable title of the video site's oEmbed answer, the page's oEmbed answer, its og or
    // twitter title, its JSON-LD and its title element; nothing when none is.
    void fetchBestTitle(const QUrl &url, const QString &domain, QObject *context,
                        Completion<std::optional<QString>> completion);
    // The cached or freshly fetched favicon of the domain; empty when none. The URL is not consulted.
    void faviconPath(const QUrl &url, const QString &domain, QObject *context, Completion<QString> completion);

    // The video site's oEmbed address for a link.
    QUrl videoSiteOEmbedURL(const QUrl &url) const;

private:
    struct TitleLookup;

    void fetchHTML(const QUrl &url, Completion<std::optional<LinkTitleExtractor::PageTitles>> completion);
    void fetchOEmbedTitle(const QUrl &address, Completion<std::optional<QString>> completion);
    void continueWithPage(const std::shared_ptr<TitleLookup> &lookup);
    void continueWithPageTitles(const std::shared_ptr<TitleLookup> &lookup, const LinkTitleExtractor::PageTitles &titles);
    bool isAcceptable(const std::optional<QString> &candidate, const QString &domain) const;

    HttpClient &m_httpClient;
    WebsiteIconService &m_iconService;
    Configuration m_configuration;
    // The page reader: one worker thread, so pages are read one at a time.
    QThreadPool m_readerPool;
};

} // namespace tallowmark
