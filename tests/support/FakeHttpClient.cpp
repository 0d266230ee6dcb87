#include "support/FakeHttpClient.h"

#include "core/GuardedCompletion.h"

#include <QTimer>

namespace tallowmark {

void FakeHttpClient::get(const HttpRequest &request, QObject *context, Completion completion)
{
    m_requests.push_back(request);
    HttpResult result = m_results.value(request.url, std::unexpected(HttpError::network));
    QTimer::singleShot(0, this, [done = GuardedCompletion<HttpResult>(context, std::move(completion)), result] {
        done(result);
    });
}

void FakeHttpClient::setResult(const QUrl &url, HttpResult result)
{
    m_results.insert(url, std::move(result));
}

void FakeHttpClient::setBody(const QUrl &url, const QByteArray &body, const QString &contentType, int statusCode)
{
    HttpResponse response;
    response.statusCode = statusCode;
    response.contentType = contentType;
    response.body = body;
    response.url = url;
    setResult(url, response);
}

QList<QUrl> FakeHttpClient::requestedUrls() const
{
    QList<QUrl> urls;
    for (const HttpRequest &request : m_requests)
        urls.append(request.url);
    return urls;
}

} // namespace tallowmark

#include "moc_FakeHttpClient.cpp"
