#include "platform/linux/LoadedHttpClient.h"
#include "support/LocalHttpServer.h"

#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

using namespace tallowmark;
using namespace std::chrono_literals;

namespace {

// Runs the request to its end; nothing when the completion never came. Says whether the completion
// came during get(), which it never may.
std::optional<HttpResult> fetchThrough(HttpClient &client, const QUrl &url, bool *calledDuringGet)
{
    HttpRequest request;
    request.url = url;
    request.timeout = 5s;
    std::optional<HttpResult> result;
    QEventLoop loop;
    QTimer::singleShot(10s, &loop, &QEventLoop::quit);
    client.get(request, &loop, [&](HttpResult answer) {
        result = std::move(answer);
        loop.quit();
    });
    *calledDuringGet = result.has_value();
    if (!result)
        loop.exec();
    return result;
}

} // namespace

TEST(LoadedHttpClientTest, TheNetworkModuleIsLoadedAtTheFirstRequestAndAnswersIt)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    server.setResponse(QStringLiteral("/icon"), LocalHttpServer::Response::withBody("image/png", "png bytes"));
    LoadedHttpClient client(QStringLiteral(TALLOWMARK_HTTP_MODULE));

    bool calledDuringGet = false;
    const auto result = fetchThrough(client, server.url(QStringLiteral("/icon")), &calledDuringGet);
    ASSERT_TRUE(result && result->has_value());
    EXPECT_FALSE(calledDuringGet);
    EXPECT_EQ((*result)->statusCode, 200);
    EXPECT_EQ((*result)->body, QByteArray("png bytes"));
}

TEST(LoadedHttpClientTest, WithoutTheModuleEveryRequestFailsLaterAsANetworkError)
{
    const QTemporaryDir empty;
    LoadedHttpClient client(empty.filePath(QStringLiteral("tallowmark-http.so")));
    for (int request = 0; request < 2; ++request) {
        SCOPED_TRACE(request);
        bool calledDuringGet = false;
        const auto result = fetchThrough(client, QUrl(QStringLiteral("https://example.com/")), &calledDuringGet);
        ASSERT_TRUE(result.has_value());
        EXPECT_FALSE(calledDuringGet);
        ASSERT_FALSE(result->has_value());
        EXPECT_EQ(result->error(), HttpError::network);
    }
}
