#include "support/FakeHttpClient.h"

#include <QPointer>
#include <QTimer>

namespace tallowmark {

void FakeHttpClient::get(const HttpRequest &request, QObject *context, Completion completion)
{
    m_requests.push_back(request);
    HttpResult result = m_results.value(request.url, std::unexpected(HttpError::network));
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    QTimer::singleShot(0, this, [guard, hasContext, result, completion = std::move(completion)] {
        if (hasContext && !guard)
            return;
        completion(result);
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
