#include "capture/WebsiteIconService.h"

#include "platform/linux/QtHttpClient.h"
#include "support/InMemoryUserDefaults.h"
#include "support/LocalHttpServer.h"
#include "support/QtPrinters.h"
#include "support/VerboseLogCapture.h"

#include <QBuffer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace tallowmark {
namespace {

using namespace std::chrono_literals;

QByteArray pngOfSize(int width, int height, QColor colour = Qt::red)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

const QString faviconPath = QStringLiteral("/s2/favicons");

class WebsiteIconServiceTest : public testing::Test {
protected:
    WebsiteIconServiceTest()
        : m_fileManager(m_base.path())
        , m_service(m_fileManager, m_client, WebsiteIconService::Configuration{m_server.baseUrl(), 5s})
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_base.isValid());
        ASSERT_TRUE(m_server.isListening());
    }

    void serveFavicon(LocalHttpServer::Response response) { m_server.setResponse(faviconPath, std::move(response)); }

    // Waits for every completion given out by track().
    void waitForAll()
    {
        QEventLoop loop;
        QTimer::singleShot(10s, &loop, &QEventLoop::quit);
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (m_pending == 0)
                loop.quit();
        });
        poll.start(5);
        if (m_pending > 0)
            loop.exec();
        ASSERT_EQ(m_pending, 0) << "a completion never came";
    }

    WebsiteIconService::Completion track(std::optional<QString> &into)
    {
        ++m_pending;
        return [this, &into](std::optional<QString> path) {
            into = std::move(path);
            --m_pending;
        };
    }

    std::optional<QString> fetch(const QString &domain, bool forceRefresh)
    {
        return fetch(m_service, domain, forceRefresh);
    }

    std::optional<QString> fetch(WebsiteIconService &service, const QString &domain, bool forceRefresh)
    {
        std::optional<QString> path;
        service.fetchAndCacheFavicon(domain, forceRefresh, &m_context, track(path));
        waitForAll();
        return path;
    }

    QString expectedPath(const QString &name) const
    {
        return m_base.path() + QStringLiteral("/TallowMark/FaviconCache/") + name + QStringLiteral(".png");
    }

    VerboseLogCapture m_log;
    QTemporaryDir m_base;
    FileManager m_fileManager;
    LocalHttpServer m_server;
    QtHttpClient m_client;
    WebsiteIconService m_service;
    QObject m_context;
    int m_pending = 0;
};

TEST_F(WebsiteIconServiceTest, ConcurrentRequestsForOneDomainShareOneFetch)
{
    LocalHttpServer::Response favicon = LocalHttpServer::Response::withBody("image/png", pngOfSize(16, 16));
    favicon.delay = 50ms;
    serveFavicon(favicon);

    std::optional<QString> first;
    std::optional<QString> second;
    m_service.fetchAndCacheFavicon(QStringLiteral("WWW.Example.com"), false, &m_context, track(first));
    m_service.fetchAndCacheFavicon(QStringLiteral("example.com "), false, &m_context, track(second));
    waitForAll();

    EXPECT_EQ(m_server.requestCount(faviconPath), 1);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, expectedPath(QStringLiteral("example.com")));
    EXPECT_EQ(second, first);
    const auto &request = m_server.requests().front();
    EXPECT_EQ(request.query.queryItemValue(QStringLiteral("domain")), QStringLiteral("example.com"));
    EXPECT_EQ(request.query.queryItemValue(QStringLiteral("sz")), QStringLiteral("128"));

    const QImage stored(*first);
    EXPECT_EQ(stored.size(), QSize(128, 128));
    EXPECT_EQ(stored.pixelColor(64, 64), QColor(Qt::red));
    EXPECT_TRUE(m_service.refreshedDomainsThisSession().contains(QStringLiteral("example.com")));
    EXPECT_EQ(m_log.linesWith(QStringLiteral("favicon fetched and saved")),
              QStringList({QStringLiteral("[TallowMarkWebsiteIcon] favicon fetched and saved; domain=example.com path=")
                               + *first,
                           QStringLiteral("[TallowMarkWebsiteIcon] favicon fetched and saved path=") + *first
                               + QStringLiteral(" domain=example.com")}));
    EXPECT_EQ(m_log.linesWith(QStringLiteral("fetching")).size(), 1);
}

TEST_F(WebsiteIconServiceTest, CacheFileIsUsedAndAForcedRefreshHappensOncePerRun)
{
    serveFavicon(LocalHttpServer::Response::withBody("image/png", pngOfSize(32, 32, Qt::blue)));
    const std::optional<QString> fetched = fetch(QStringLiteral("example.org"), false);
    ASSERT_TRUE(fetched.has_value());
    EXPECT_EQ(m_server.requestCount(faviconPath), 1);

    // Cache reads and unforced fetches of a cached domain go nowhere.
    EXPECT_EQ(m_service.cachedIconPath(QStringLiteral("www.example.org")), fetched);
    ASSERT_TRUE(m_service.cachedIcon(QStringLiteral("example.org")).has_value());
    EXPECT_EQ(fetch(QStringLiteral("example.org"), false), fetched);
    EXPECT_EQ(m_server.requestCount(faviconPath), 1);

    // The first fetch already marked the domain: a forced refresh takes the file.
    EXPECT_EQ(fetch(QStringLiteral("example.org"), true), fetched);
    EXPECT_EQ(m_server.requestCount(faviconPath), 1);
}

TEST_F(WebsiteIconServiceTest, AFailedForcedRefreshIsNotRepeatedAndKeepsTheOldFile)
{
    // A file from an earlier run.
    QDir().mkpath(m_service.cacheDirectory());
    const QString path = expectedPath(QStringLiteral("old.example"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pngOfSize(128, 128, Qt::green));
    }
    serveFavicon(LocalHttpServer::Response::withBody("text/plain", "nope", 404));

    std::optional<QString> refreshed;
    m_service.refreshFaviconIfNeeded(QStringLiteral("old.example"), &m_context, track(refreshed));
    waitForAll();
    EXPECT_EQ(refreshed, std::nullopt); // the fetch failed; the old file stays
    EXPECT_EQ(m_server.requestCount(faviconPath), 1);

    std::optional<QString> again;
    m_service.refreshFaviconIfNeeded(QStringLiteral("old.example"), &m_context, track(again));
    waitForAll();
    EXPECT_EQ(again, path);
    EXPECT_EQ(fetch(QStringLiteral("old.example"), true), path);
    EXPECT_EQ(m_server.requestCount(faviconPath), 1);
    EXPECT_EQ(QImage(path).pixelColor(1, 1), QColor(Qt::green));
}

TEST_F(WebsiteIconServiceTest, OnlyA2xxImageIsStored)
{
    struct Case {
        const char *domain;
        LocalHttpServer::Response response;
    } const cases[] = {
        {"not-found.example", LocalHttpServer::Response::withBody("image/png", pngOfSize(16, 16), 404)},
        {"not-an-image.example", LocalHttpServer::Response::withBody("image/png", "<html>no</html>")},
        {"empty.example", LocalHttpServer::Response::withBody("image/png", "")},
        {"too-large.example",
         LocalHttpServer::Response::withBody("image/png", pngOfSize(16, 16) + QByteArray(3 * 1024 * 1024, '\0'))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.domain);
        serveFavicon(c.response);
        const QString domain = QString::fromLatin1(c.domain);
        EXPECT_EQ(fetch(domain, false), std::nullopt);
        EXPECT_FALSE(QFile::exists(expectedPath(domain)));
        EXPECT_TRUE(m_service.refreshedDomainsThisSession().contains(domain));
        EXPECT_EQ(m_log.linesWith(QStringLiteral("favicon fetch failed; domain=") + domain).size(), 2);
    }
    // An unforced call for a domain still without a file asks again.
    serveFavicon(LocalHttpServer::Response::withBody("image/png", pngOfSize(16, 16)));
    EXPECT_EQ(fetch(QStringLiteral("not-found.example"), false), expectedPath(QStringLiteral("not-found.example")));
}

TEST_F(WebsiteIconServiceTest, ASilentServerHitsTheTimeOut)
{
    LocalHttpServer::Response silent;
    silent.silent = true;
    serveFavicon(silent);
    WebsiteIconService impatient(m_fileManager, m_client, WebsiteIconService::Configuration{m_server.baseUrl(), 200ms});
    EXPECT_EQ(fetch(impatient, QStringLiteral("silent.example"), false), std::nullopt);
    EXPECT_TRUE(impatient.refreshedDomainsThisSession().contains(QStringLiteral("silent.example")));
    EXPECT_FALSE(QFile::exists(expectedPath(QStringLiteral("silent.example"))));
}

TEST_F(WebsiteIconServiceTest, TheDomainCannotAddQueryKeys)
{
    serveFavicon(LocalHttpServer::Response::withBody("image/png", pngOfSize(16, 16)));
    fetch(QStringLiteral("a&sz=1#frag b"), false);
    ASSERT_EQ(m_server.requests().size(), 1u);
    const QUrlQuery &query = m_server.requests().front().query;
    EXPECT_EQ(query.queryItemValue(QStringLiteral("domain"), QUrl::FullyDecoded), QStringLiteral("a&sz=1#frag b"));
    EXPECT_EQ(query.allQueryItemValues(QStringLiteral("sz")), QStringList{QStringLiteral("128")});
    EXPECT_EQ(query.queryItems().size(), 2);
}

TEST_F(WebsiteIconServiceTest, AFolderThatCannotBeMadeIsASaveFailure)
{
    QDir().mkpath(m_base.path() + QStringLiteral("/TallowMark"));
    QFile blocker(m_service.cacheDirectory());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder belongs
    blocker.close();
    serveFavicon(LocalHttpServer::Response::withBody("image/png", pngOfSize(16, 16)));

    EXPECT_EQ(fetch(QStringLiteral("blocked.example"), false), std::nullopt);
    EXPECT_EQ(m_log.linesWith(QStringLiteral("favicon save failed; domain=blocked.example error=")).size(), 1);
}

TEST_F(WebsiteIconServiceTest, ADamagedCacheFileIsNoIconButStillAPath)
{
    QDir().mkpath(m_service.cacheDirectory());
    const QString path = expectedPath(QStringLiteral("damaged.example"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\x89PNG broken");
    }
    EXPECT_EQ(m_service.cachedIconPath(QStringLiteral("damaged.example")), path);
    EXPECT_EQ(m_service.cachedIcon(QStringLiteral("Damaged.example")), std::nullopt);
    EXPECT_EQ(m_log.linesWith(QStringLiteral("reason=invalid image")),
              QStringList{QStringLiteral("[TallowMarkWebsiteIcon] favicon load failed; domain=Damaged.example path=")
                          + path + QStringLiteral(" reason=invalid image")});
    EXPECT_EQ(m_server.requests().size(), 0u);
}

TEST_F(WebsiteIconServiceTest, TheSettingsFileChoosesTheFaviconServiceOrTurnsItOff)
{
    struct Case {
        const char *label;
        std::optional<QString> stored;
        QUrl expected;
    };
    const Case cases[] = {
        {"absent: the built-in service", std::nullopt, WebsiteIconService::defaultFaviconServiceURL()},
        {"another service", QStringLiteral(" https://icons.example.org "), QUrl(QStringLiteral("https://icons.example.org"))},
        {"a service on the local network", QStringLiteral("http://192.168.1.5:8080"), QUrl(QStringLiteral("http://192.168.1.5:8080"))},
        {"empty: off", QString(), QUrl()},
        {"blank: off", QStringLiteral("   "), QUrl()},
        {"another scheme: off", QStringLiteral("ftp://icons.example.org"), QUrl()},
        {"no address: off", QStringLiteral("icons.example.org"), QUrl()},
        {"no host: off", QStringLiteral("https://"), QUrl()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        InMemoryUserDefaults defaults;
        if (c.stored)
            WebsiteIconService::faviconServiceURLKey.write(defaults, *c.stored);
        EXPECT_EQ(WebsiteIconService::faviconServiceURL(defaults), c.expected);
    }
    EXPECT_FALSE(WebsiteIconService::defaultFaviconServiceURL().isEmpty());
    EXPECT_EQ(m_log.linesWith(QStringLiteral("favicon service setting skipped")).size(), 3);
}

TEST_F(WebsiteIconServiceTest, WithTheServiceTurnedOffNoDomainLeavesTheMachine)
{
    serveFavicon(LocalHttpServer::Response::withBody("image/png", pngOfSize(16, 16)));
    QDir().mkpath(m_service.cacheDirectory());
    const QString cached = expectedPath(QStringLiteral("cached.example"));
    {
        QFile file(cached);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pngOfSize(128, 128));
    }
    WebsiteIconService off(m_fileManager, m_client, WebsiteIconService::Configuration{QUrl(), 5s});
    EXPECT_EQ(fetch(off, QStringLiteral("new.example"), false), std::nullopt);
    EXPECT_EQ(fetch(off, QStringLiteral("cached.example"), true), cached);
    EXPECT_TRUE(off.refreshedDomainsThisSession().contains(QStringLiteral("new.example")));
    EXPECT_EQ(m_server.requests().size(), 0u);
}

TEST_F(WebsiteIconServiceTest, CompletionsWaitForTheirContext)
{
    serveFavicon(LocalHttpServer::Response::withBody("image/png", pngOfSize(16, 16)));
    int calls = 0;
    {
        QObject gone;
        m_service.fetchAndCacheFavicon(QStringLiteral("context.example"), false, &gone, [&](auto) { ++calls; });
    }
    // A second caller joins the same fetch and still hears of it.
    EXPECT_EQ(fetch(QStringLiteral("context.example"), false), expectedPath(QStringLiteral("context.example")));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(m_server.requestCount(faviconPath), 1);
}

TEST(WebsiteIconServiceRules, CacheFileNames)
{
    struct Case {
        QString domain;
        QString expected;
    } const cases[] = {
        {QStringLiteral("my_site.example"), QStringLiteral("my-site.example")},
        {QStringLiteral(" WWW.Example.COM "), QStringLiteral("example.com")},
        {QStringLiteral("sub.domain-with-dash.co.uk"), QStringLiteral("sub.domain-with-dash.co.uk")},
        {QStringLiteral("-.trimmed.-"), QStringLiteral("trimmed")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("etc-passwd")},
        {QStringLiteral("\u00fcber.de"), QStringLiteral("ber.de")},
        {QStringLiteral(""), QStringLiteral("unknown-domain")},
        {QStringLiteral("..."), QStringLiteral("unknown-domain")},
        {QStringLiteral("www."), QStringLiteral("unknown-domain")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.domain.toStdString());
        EXPECT_EQ(WebsiteIconService::sanitizedCacheFilename(c.domain), c.expected);
    }
}

TEST(WebsiteIconServiceRules, ImagesAreCentredOnATransparentSquare)
{
    QImage square(16, 16, QImage::Format_ARGB32);
    square.fill(Qt::red);
    const auto squarePng = WebsiteIconService::normalizedPNGData(square, QSize(128, 128));
    ASSERT_TRUE(squarePng.has_value());
    const QImage filled = QImage::fromData(*squarePng);
    EXPECT_EQ(filled.size(), QSize(128, 128));
    EXPECT_EQ(filled.pixelColor(0, 0).alpha(), 255);
    EXPECT_EQ(filled.pixelColor(127, 127).alpha(), 255);

    QImage wide(64, 32, QImage::Format_ARGB32);
    wide.fill(Qt::blue);
    const auto widePng = WebsiteIconService::normalizedPNGData(wide, QSize(128, 128));
    ASSERT_TRUE(widePng.has_value());
    const QImage centred = QImage::fromData(*widePng);
    EXPECT_EQ(centred.size(), QSize(128, 128));
    // Drawn 128 by 64 from row 32 to row 95.
    EXPECT_EQ(centred.pixelColor(64, 30).alpha(), 0);
    EXPECT_EQ(centred.pixelColor(64, 33).alpha(), 255);
    EXPECT_EQ(centred.pixelColor(0, 64), QColor(Qt::blue));
    EXPECT_EQ(centred.pixelColor(64, 94).alpha(), 255);
    EXPECT_EQ(centred.pixelColor(64, 97).alpha(), 0);
}

} // namespace
} // namespace tallowmark
