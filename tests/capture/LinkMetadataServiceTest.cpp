#include "capture/LinkMetadataService.h"

#include "capture/WebsiteIconService.h"
#include "platform/linux/QtHttpClient.h"
#include "support/FakeHttpClient.h"
#include "support/LocalHttpServer.h"
#include "support/QtPrinters.h"

#include <QBuffer>
#include <QEventLoop>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace tallowmark {
namespace {

using namespace std::chrono_literals;
using Response = LocalHttpServer::Response;

QByteArray faviconPng()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray page(const QByteArray &head)
{
    return "<!doctype html><html><head>" + head + "</head><body><p>Body</p></body></html>";
}

class LinkMetadataServiceTest : public testing::Test {
protected:
    LinkMetadataServiceTest()
        : m_fileManager(m_base.path())
        , m_icons(m_fileManager, m_client, WebsiteIconService::Configuration{m_server.baseUrl(), 5s})
        , m_service(m_client, m_icons, configuration(5s))
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_base.isValid());
        ASSERT_TRUE(m_server.isListening());
    }

    LinkMetadataService::Configuration configuration(std::chrono::milliseconds timeout) const
    {
        return {m_server.url(QStringLiteral("/oembed")), timeout};
    }

    template <typename T>
    static void wait(const std::optional<T> &result)
    {
        QEventLoop loop;
        QTimer::singleShot(10s, &loop, &QEventLoop::quit);
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (result)
                loop.quit();
        });
        poll.start(5);
        loop.exec();
    }

    LinkMetadataResult enrich(const QString &pathAndQuery, const QString &domain)
    {
        return enrich(m_service, pathAndQuery, domain);
    }

    LinkMetadataResult enrich(LinkMetadataService &service, const QString &pathAndQuery, const QString &domain)
    {
        std::optional<LinkMetadataResult> result;
        service.enrich(m_server.url(pathAndQuery), domain, &m_context, [&](LinkMetadataResult r) { result = r; });
        wait(result);
        EXPECT_TRUE(result.has_value()) << "enrich never completed";
        return result.value_or(LinkMetadataResult{});
    }

    std::optional<QString> bestTitle(const QString &pathAndQuery, const QString &domain = QStringLiteral("example.com"))
    {
        std::optional<std::optional<QString>> result;
        m_service.fetchBestTitle(m_server.url(pathAndQuery), domain, &m_context,
                                 [&](std::optional<QString> title) { result = title; });
        wait(result);
        EXPECT_TRUE(result.has_value()) << "fetchBestTitle never completed";
        return result.value_or(std::nullopt);
    }

    QStringList requestedPaths() const
    {
        QStringList paths;
        for (const auto &request : m_server.requests())
            paths.append(request.path);
        return paths;
    }

    QTemporaryDir m_base;
    FileManager m_fileManager;
    LocalHttpServer m_server;
    QtHttpClient m_client;
    WebsiteIconService m_icons;
    LinkMetadataService m_service;
    QObject m_context;
};

TEST_F(LinkMetadataServiceTest, EnrichFindsThePageTitleThenTheFavicon)
{
    m_server.setResponse(QStringLiteral("/article"),
                         Response::withBody("text/html; charset=utf-8",
                                            page("<title>Element</title><meta property=\"og:title\" content=\"Real &amp; Title\">")));
    m_server.setResponse(QStringLiteral("/s2/favicons"), Response::withBody("image/png", faviconPng()));

    const LinkMetadataResult result = enrich(QStringLiteral("/article?id=7"), QStringLiteral("www.Example.COM"));
    EXPECT_EQ(result.title, QStringLiteral("Real & Title"));
    EXPECT_EQ(result.faviconPath, m_base.path() + QStringLiteral("/TallowMark/FaviconCache/example.com.png"));

    EXPECT_EQ(requestedPaths(), (QStringList{QStringLiteral("/article"), QStringLiteral("/s2/favicons")}));
    const auto &pageRequest = m_server.requests().at(0);
    EXPECT_EQ(pageRequest.headers.value("accept"),
              QByteArray("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"));
    EXPECT_EQ(pageRequest.headers.value("user-agent"),
              QByteArray("Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0) AppleWebKit/537.36 (KHTML, like Gecko) "
                         "Chrome/124.0 Safari/537.36"));
    EXPECT_EQ(m_server.requests().at(1).query.queryItemValue(QStringLiteral("domain")), QStringLiteral("example.com"));
}

TEST_F(LinkMetadataServiceTest, WithoutTitleOrFaviconTheDisplayNameStandsIn)
{
    struct Case {
        const char *intent;
        Response response;
    } const cases[] = {
        {"forbidden", Response::withBody("text/html", page("<title>Secret</title>"), 403)},
        {"only the display name", Response::withBody("text/html", page("<title> EXAMPLE </title>"))},
        {"no title at all", Response::withBody("text/html", page(""))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.intent);
        m_server.setResponse(QStringLiteral("/page"), c.response);
        const LinkMetadataResult result = enrich(QStringLiteral("/page"), QStringLiteral("example.com"));
        EXPECT_EQ(result, (LinkMetadataResult{QStringLiteral("Example"), QString()}));
    }
}

TEST_F(LinkMetadataServiceTest, ASilentServerHitsTheTimeOut)
{
    LocalHttpServer::Response silent;
    silent.silent = true;
    m_server.setResponse(QStringLiteral("/page"), silent);
    LinkMetadataService impatient(m_client, m_icons, configuration(200ms));
    const LinkMetadataResult result = enrich(impatient, QStringLiteral("/page"), QStringLiteral("example.com"));
    EXPECT_EQ(result, (LinkMetadataResult{QStringLiteral("Example"), QString()}));
}

TEST_F(LinkMetadataServiceTest, ADeclaredOEmbedTitleBeatsTheMetaTags)
{
    m_server.setResponse(
        QStringLiteral("/post"),
        Response::withBody("text/html",
                           page("<meta property=\"og:title\" content=\"Meta Title\">"
                                "<link rel=\"alternate\" type=\"application/json+oembed\" href=\"/oembed-json?a=1&amp;b=2\">")));
    m_server.setResponse(QStringLiteral("/oembed-json"),
                         Response::withBody("application/json", R"({"title":"  oEmbed\n Title ","type":"rich"})"));
    EXPECT_EQ(bestTitle(QStringLiteral("/post")), QStringLiteral("oEmbed Title"));
    const auto &oEmbedRequest = m_server.requests().back();
    EXPECT_EQ(oEmbedRequest.path, QStringLiteral("/oembed-json"));
    EXPECT_EQ(oEmbedRequest.query.queryItemValue(QStringLiteral("b")), QStringLiteral("2"));

    // A generic, missing or broken oEmbed answer passes to the meta tags.
    for (const char *answer : {R"({"title":"Example"})", R"({"title":7})", "not json", R"(["title"])"}) {
        SCOPED_TRACE(answer);
        m_server.setResponse(QStringLiteral("/oembed-json"), Response::withBody("application/json", answer));
        EXPECT_EQ(bestTitle(QStringLiteral("/post")), QStringLiteral("Meta Title"));
    }
}

TEST_F(LinkMetadataServiceTest, OEmbedAddressesOutsideHttpAreNeverRead)
{
    for (const char *href : {"file:///etc/hostname", "data:application/json,{&quot;title&quot;:&quot;Data&quot;}",
                             "qrc:/TallowMark_TallowMark.bundle/tallowmarklogo.svg", "/bounce"}) {
        SCOPED_TRACE(href);
        m_server.setResponse(QStringLiteral("/post"),
                             Response::withBody("text/html", page(QByteArray("<link rel=alternate type='application/json+oembed' href='")
                                                                  + href + "'><title>Page Title</title>")));
        m_server.setResponse(QStringLiteral("/bounce"), Response::redirect("file:///etc/hostname"));
        EXPECT_EQ(bestTitle(QStringLiteral("/post")), QStringLiteral("Page Title"));
    }
}

TEST_F(LinkMetadataServiceTest, OnlyHtmlIsReadAndOnlyItsFirstPart)
{
    const QByteArray head = page("<title>Big Page</title>");
    m_server.setResponse(QStringLiteral("/huge"),
                         Response::withBody("text/html", head + QByteArray(10 * 1024 * 1024, 'x') + "<title>Late</title>"));
    EXPECT_EQ(bestTitle(QStringLiteral("/huge")), QStringLiteral("Big Page"));

    m_server.setResponse(QStringLiteral("/file"), Response::withBody("application/octet-stream", head));
    EXPECT_EQ(bestTitle(QStringLiteral("/file")), std::nullopt);

    m_server.setResponse(QStringLiteral("/untyped"), Response::withBody("", head));
    EXPECT_EQ(bestTitle(QStringLiteral("/untyped")), QStringLiteral("Big Page"));

    m_server.setResponse(QStringLiteral("/latin1"), Response::withBody("text/html", page("<title>Caf\xe9</title>")));
    EXPECT_EQ(bestTitle(QStringLiteral("/latin1")), QStringLiteral("Caf\u00e9"));
}

TEST_F(LinkMetadataServiceTest, TheVideoSiteIsAskedFirstForItsOwnTwoDomainsOnly)
{
    m_server.setResponse(QStringLiteral("/watch"), Response::withBody("text/html", page("<title>Page Title</title>")));
    m_server.setResponse(QStringLiteral("/oembed"), Response::withBody("application/json", R"({"title":"Clip"})"));

    EXPECT_EQ(bestTitle(QStringLiteral("/watch?v=a+b&t=1"), QStringLiteral("youtu.be")), QStringLiteral("Clip"));
    ASSERT_EQ(requestedPaths(), QStringList{QStringLiteral("/oembed")});
    const QUrlQuery &query = m_server.requests().front().query;
    EXPECT_EQ(query.queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded),
              m_server.url(QStringLiteral("/watch?v=a+b&t=1")).toString(QUrl::FullyEncoded));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("format")), QStringLiteral("json"));

    EXPECT_EQ(bestTitle(QStringLiteral("/watch"), QStringLiteral("m.youtube.com")), QStringLiteral("Page Title"));
    EXPECT_EQ(m_server.requestCount(QStringLiteral("/oembed")), 1);

    // A generic answer from the video site passes to the page.
    m_server.setResponse(QStringLiteral("/oembed"), Response::withBody("application/json", R"({"title":"YouTube"})"));
    EXPECT_EQ(bestTitle(QStringLiteral("/watch"), QStringLiteral("youtube.com")), QStringLiteral("Page Title"));
    EXPECT_EQ(m_server.requestCount(QStringLiteral("/oembed")), 2);
}

TEST_F(LinkMetadataServiceTest, NoCompletionAfterItsContextIsGone)
{
    m_server.setResponse(QStringLiteral("/page"), Response::withBody("text/html", page("<title>T</title>")));
    int calls = 0;
    {
        QObject gone;
        m_service.enrich(m_server.url(QStringLiteral("/page")), QStringLiteral("example.com"), &gone,
                         [&](LinkMetadataResult) { ++calls; });
    }
    // The favicon fetch is the lookup's last step; its end calls every waiter at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_icons.refreshedDomainsThisSession().contains(QStringLiteral("example.com")); },
                                10000));
    EXPECT_EQ(calls, 0);
}

TEST(LinkMetadataServiceRequests, DefaultRequestsCarryTheirPoliciesAndLimits)
{
    QTemporaryDir base;
    FileManager fileManager(base.path());
    FakeHttpClient http;
    WebsiteIconService icons(fileManager, http);
    LinkMetadataService service(http, icons);
    const QUrl link(QStringLiteral("https://youtu.be/abc?t=1"));
    const QUrl oEmbed(QStringLiteral("https://www.youtube.com/oembed?url=https%3A%2F%2Fyoutu.be%2Fabc%3Ft%3D1&format=json"));
    EXPECT_EQ(service.videoSiteOEmbedURL(link), oEmbed);
    http.setBody(link, "<title>Video Page</title>");

    std::optional<LinkMetadataResult> result;
    QObject context;
    service.enrich(link, QStringLiteral("www.youtu.be"), &context, [&](LinkMetadataResult r) { result = r; });
    QEventLoop loop;
    QTimer::singleShot(5s, &loop, &QEventLoop::quit);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (result)
            loop.quit();
    });
    poll.start(5);
    loop.exec();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, (LinkMetadataResult{QStringLiteral("Video Page"), QString()}));

    const std::vector<HttpRequest> &requests = http.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].url, oEmbed);
    EXPECT_EQ(requests[1].url, link);
    EXPECT_EQ(requests[2].url,
              QUrl(QStringLiteral("https://www.google.com/s2/favicons?domain=youtu.be&sz=128")));
    for (const HttpRequest &request : requests)
        EXPECT_EQ(request.timeout, 6s);
    EXPECT_EQ(requests[0].cachePolicy, HttpRequest::CachePolicy::useCachedElseLoad);
    EXPECT_EQ(requests[0].maxBodyBytes, LinkMetadataService::maximumOEmbedBytes);
    EXPECT_TRUE(requests[0].headers.isEmpty());
    EXPECT_EQ(requests[1].cachePolicy, HttpRequest::CachePolicy::useCachedElseLoad);
    EXPECT_EQ(requests[1].maxBodyBytes, 2 * 1024 * 1024);
    EXPECT_EQ(requests[1].acceptedContentTypes,
              (QStringList{QStringLiteral("text/html"), QStringLiteral("application/xhtml+xml")}));
    EXPECT_EQ(requests[1].headers.size(), 2);
    EXPECT_EQ(requests[2].cachePolicy, HttpRequest::CachePolicy::reloadIgnoringCache);
    EXPECT_TRUE(requests[2].headers.isEmpty());
}

} // namespace
} // namespace tallowmark
