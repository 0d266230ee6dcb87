#pragma once

#include "platform/HttpClient.h"

#include <QMap>
#include <QObject>

#include <vector>

namespace tallowmark {

// Records every request and answers from a table by address, one run-loop turn later.
// Addresses without an answer fail as a network error.
class FakeHttpClient final : public QObject, public HttpClient {
    Q_OBJECT

public:
    void get(const HttpRequest &request, QObject *context, Completion completion) override;

    void setResult(const QUrl &url, HttpResult result);
    // A 2xx answer with the body and content type.
    void setBody(const QUrl &url, const QByteArray &body, const QString &contentType = QStringLiteral("text/html"),
                 int statusCode = 200);

    const std::vector<HttpRequest> &requests() const { return m_requests; }
    QList<QUrl> requestedUrls() const;

private:
    QMap<QUrl, HttpResult> m_results;
    std::vector<HttpRequest> m_requests;
};

} // namespace tallowmark
