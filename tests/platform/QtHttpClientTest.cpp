#include "platform/linux/LoadedHttpClient.h"
#include "platform/linux/QtHttpClient.h"
#include "support/LocalHttpServer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace tallowmark;
using namespace std::chrono_literals;

namespace {

class QtHttpClientTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_server.isListening()); }

    HttpRequest request(const QString &pathAndQuery) const
    {
        HttpRequest request;
        request.url = m_server.url(pathAndQuery);
        request.timeout = 5s;
        return request;
    }

    // Runs the request to its end; nothing when the completion never came.
    std::optional<HttpResult> fetch(const HttpRequest &request, HttpClient &client)
    {
        std::optional<HttpResult> result;
        QEventLoop loop;
        QTimer::singleShot(request.timeout + 5s, &loop, &QEventLoop::quit);
        client.get(request, &loop, [&](HttpResult answer) {
            result = std::move(answer);
            loop.quit();
        });
        m_completedDuringGet = result.has_value();
        if (!result)
            loop.exec();
        return result;
    }
    std::optional<HttpResult> fetch(const HttpRequest &request) { return fetch(request, m_client); }

    LocalHttpServer m_server;
    QtHttpClient m_client;
    bool m_completedDuringGet = false;
};

} // namespace

TEST_F(QtHttpClientTest, AnswersCarryStatusTypeAndBodyAndRequestsCarryTheirHeaders)
{
    m_server.setResponse(QStringLiteral("/page"),
                         LocalHttpServer::Response::withBody("text/html; charset=utf-8", "<title>Hi</title>"));
    m_server.setResponse(QStringLiteral("/gone"), LocalHttpServer::Response::withBody("text/plain", "missing", 404));

    HttpRequest page = request(QStringLiteral("/page?q=1"));
    page.headers.append({QByteArray("Accept"), QByteArray("text/html")});
    page.headers.append({QByteArray("User-Agent"), QByteArray("TestAgent/1.0")});
    const auto ok = fetch(page);
    ASSERT_TRUE(ok && ok->has_value());
    EXPECT_EQ((*ok)->statusCode, 200);
    EXPECT_TRUE((*ok)->isSuccess());
    EXPECT_EQ((*ok)->contentType, QStringLiteral("text/html"));
    EXPECT_EQ((*ok)->body, QByteArray("<title>Hi</title>"));
    EXPECT_FALSE((*ok)->truncated);
    ASSERT_EQ(m_server.requests().size(), 1u);
    const LocalHttpServer::Request &sent = m_server.requests().front();
    EXPECT_EQ(sent.method, QByteArray("GET"));
    EXPECT_EQ(sent.query.queryItemValue(QStringLiteral("q")), QStringLiteral("1"));
    EXPECT_EQ(sent.headers.value("accept"), QByteArray("text/html"));
    EXPECT_EQ(sent.headers.value("user-agent"), QByteArray("TestAgent/1.0"));

    // An error status is still an answer, for the caller to judge.
    const auto missing = fetch(request(QStringLiteral("/gone")));
    ASSERT_TRUE(missing && missing->has_value());
    EXPECT_EQ((*missing)->statusCode, 404);
    EXPECT_FALSE((*missing)->isSuccess());
}

TEST_F(QtHttpClientTest, OnlyHttpAndHttpsAreFetched)
{
    for (const char *address : {"file:///etc/hostname", "qrc:/TallowMark_TallowMark.bundle/tallowmarklogo.svg",
                                "data:text/html,<title>x</title>", "ftp://127.0.0.1/x", "not a url"}) {
        SCOPED_TRACE(address);
        HttpRequest local;
        local.url = QUrl(QString::fromLatin1(address));
        const auto result = fetch(local);
        ASSERT_TRUE(result.has_value());
        ASSERT_FALSE(result->has_value());
        EXPECT_EQ(result->error(), HttpError::unsupportedScheme);
    }
}

TEST_F(QtHttpClientTest, RedirectsAreFollowedOnlyToHttpAndHttps)
{
    // The redirect's own body and type play no part in the answer.
    LocalHttpServer::Response moved = LocalHttpServer::Response::redirect("/target");
    moved.headers.append({QByteArray("Content-Type"), QByteArray("text/plain")});
    moved.body = "moved";
    m_server.setResponse(QStringLiteral("/moved"), moved);
    m_server.setResponse(QStringLiteral("/target"), LocalHttpServer::Response::withBody("text/html", "arrived"));
    HttpRequest html = request(QStringLiteral("/moved"));
    html.acceptedContentTypes = {QStringLiteral("text/html")};
    const auto followed = fetch(html);
    ASSERT_TRUE(followed && followed->has_value());
    EXPECT_EQ((*followed)->body, QByteArray("arrived"));
    EXPECT_EQ((*followed)->url.path(), QStringLiteral("/target"));

    for (const char *location : {"file:///etc/hostname", "data:text/html,<title>x</title>",
                                 "qrc:/TallowMark_TallowMark.bundle/tallowmarklogo.svg"}) {
        SCOPED_TRACE(location);
        m_server.setResponse(QStringLiteral("/escape"), LocalHttpServer::Response::redirect(location));
        const auto refused = fetch(request(QStringLiteral("/escape")));
        ASSERT_TRUE(refused.has_value());
        ASSERT_FALSE(refused->has_value());
        EXPECT_EQ(refused->error(), HttpError::unsupportedScheme);
    }
}

TEST_F(QtHttpClientTest, ALargeBodyIsCutOffAtTheCap)
{
    m_server.setResponse(QStringLiteral("/huge"),
                         LocalHttpServer::Response::withBody("text/html", QByteArray(10 * 1024 * 1024, 'a')));
    HttpRequest huge = request(QStringLiteral("/huge"));
    huge.maxBodyBytes = 2 * 1024 * 1024;
    // Megabytes through a sanitized build on a busy machine: the cap is what is tried, not the timeout.
    huge.timeout = 60s;
    const auto result = fetch(huge);
    ASSERT_TRUE(result && result->has_value());
    EXPECT_TRUE((*result)->truncated);
    EXPECT_EQ((*result)->body.size(), 2 * 1024 * 1024);
    EXPECT_EQ((*result)->statusCode, 200);

    // A body of exactly the cap is whole.
    m_server.setResponse(QStringLiteral("/exact"), LocalHttpServer::Response::withBody("text/html", QByteArray(100, 'b')));
    HttpRequest exact = request(QStringLiteral("/exact"));
    exact.maxBodyBytes = 100;
    const auto whole = fetch(exact);
    ASSERT_TRUE(whole && whole->has_value());
    EXPECT_FALSE((*whole)->truncated);
    EXPECT_EQ((*whole)->body.size(), 100);
}

TEST_F(QtHttpClientTest, OnlyAcceptedContentTypesAreRead)
{
    struct Case {
        const char *contentType;
        bool accepted;
    } const cases[] = {
        {"text/html", true},
        {"TEXT/HTML; charset=ISO-8859-1", true},
        {"", true}, // no content type at all
        {"application/octet-stream", false},
        {"video/mp4", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.contentType);
        m_server.setResponse(QStringLiteral("/typed"), LocalHttpServer::Response::withBody(c.contentType, "body"));
        HttpRequest typed = request(QStringLiteral("/typed"));
        typed.acceptedContentTypes = {QStringLiteral("text/html"), QStringLiteral("application/xhtml+xml")};
        const auto result = fetch(typed);
        ASSERT_TRUE(result.has_value());
        if (c.accepted) {
            ASSERT_TRUE(result->has_value());
            EXPECT_EQ((*result)->body, QByteArray("body"));
        } else {
            ASSERT_FALSE(result->has_value());
            EXPECT_EQ(result->error(), HttpError::unacceptableContentType);
        }
    }
}

TEST_F(QtHttpClientTest, ASilentServerHitsTheTimeOut)
{
    LocalHttpServer::Response silent;
    silent.silent = true;
    m_server.setResponse(QStringLiteral("/slow"), silent);
    HttpRequest slow = request(QStringLiteral("/slow"));
    slow.timeout = 300ms;
    const auto result = fetch(slow);
    ASSERT_TRUE(result.has_value());
    ASSERT_FALSE(result->has_value());
    EXPECT_EQ(result->error(), HttpError::timedOut);
}

TEST_F(QtHttpClientTest, AServerThatTricklesHitsTheDeadline)
{
    // Data moves every 20 ms, far inside the time-out, but the whole answer would take 4 s.
    LocalHttpServer::Response trickling = LocalHttpServer::Response::withBody("text/html", QByteArray(200, 'x'));
    trickling.trickle = 20ms;
    m_server.setResponse(QStringLiteral("/trickle"), trickling);
    HttpRequest slow = request(QStringLiteral("/trickle"));
    slow.timeout = 2s;
    slow.deadline = 400ms;
    QElapsedTimer clock;
    clock.start();
    const auto result = fetch(slow);
    ASSERT_TRUE(result.has_value());
    ASSERT_FALSE(result->has_value());
    EXPECT_EQ(result->error(), HttpError::timedOut);
    EXPECT_LT(clock.elapsed(), 3000) << "ended by the deadline, not by the end of the answer";
}

TEST_F(QtHttpClientTest, ConnectionRefusedIsANetworkError)
{
    quint16 closedPort = 0;
    {
        LocalHttpServer closed;
        closedPort = closed.baseUrl().port();
    }
    HttpRequest refused;
    refused.url = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort));
    const auto result = fetch(refused);
    ASSERT_TRUE(result.has_value());
    ASSERT_FALSE(result->has_value());
    EXPECT_EQ(result->error(), HttpError::network);
}

TEST_F(QtHttpClientTest, CompletionComesLaterAndNeverAfterItsContextIsGone)
{
    m_server.setResponse(QStringLiteral("/page"), LocalHttpServer::Response::withBody("text/html", "x", 200));
    bool calledDuringGet = false;
    bool inGet = true;
    int calls = 0;
    {
        QObject context;
        m_client.get(request(QStringLiteral("/page")), &context, [&](HttpResult) {
            calledDuringGet = inGet;
            ++calls;
        });
        inGet = false;
    }
    HttpRequest invalid;
    invalid.url = QUrl(QStringLiteral("file:///x"));
    auto context = std::make_unique<QObject>();
    m_client.get(invalid, context.get(), [&](HttpResult) { ++calls; });
    context.reset();

    // The first was aborted as its context went; the refused one was posted before this request
    // started, so the loop that ran this one to its end delivered it.
    const auto later = fetch(request(QStringLiteral("/page")));
    ASSERT_TRUE(later && later->has_value());
    EXPECT_FALSE(calledDuringGet);
    EXPECT_EQ(calls, 0);
}

// The program's client is this one, in the module it loads at its first request.
TEST_F(QtHttpClientTest, TheProgramLoadsThisClientFromItsModuleAtTheFirstRequest)
{
    m_server.setResponse(QStringLiteral("/icon"), LocalHttpServer::Response::withBody("image/png", "png bytes"));
    LoadedHttpClient loaded(QStringLiteral(TALLOWMARK_HTTP_MODULE));

    const auto result = fetch(request(QStringLiteral("/icon")), loaded);
    ASSERT_TRUE(result && result->has_value());
    EXPECT_FALSE(m_completedDuringGet);
    EXPECT_EQ((*result)->statusCode, 200);
    EXPECT_EQ((*result)->body, QByteArray("png bytes"));
}

TEST_F(QtHttpClientTest, WithoutTheModuleEveryRequestFailsLaterAsANetworkError)
{
    const QTemporaryDir empty;
    LoadedHttpClient missing(empty.filePath(QStringLiteral("tallowmark-http.so")));
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        const auto result = fetch(request(QStringLiteral("/icon")), missing);
        ASSERT_TRUE(result.has_value());
        EXPECT_FALSE(m_completedDuringGet);
        ASSERT_FALSE(result->has_value());
        EXPECT_EQ(result->error(), HttpError::network);
    }
    EXPECT_TRUE(m_server.requests().empty());
}
