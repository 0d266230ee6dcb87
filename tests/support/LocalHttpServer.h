#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>

#include <chrono>
#include <utility>
#include <vector>

class QTcpSocket;

namespace tallowmark {

// A small HTTP/1.1 server on 127.0.0.1 for service tests: scripted answers by path, every request
// recorded. One request per connection. Lives on the main thread; the test's event loop drives it.
class LocalHttpServer final : public QObject {
    Q_OBJECT

public:
    struct Response {
        int status = 200;
        QList<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body;
        // Waits this long before answering.
        std::chrono::milliseconds delay{0};
        // Keeps the connection open and never answers.
        bool silent = false;
        // Sends the body one byte at a time, this long apart (zero: all at once).
        std::chrono::milliseconds trickle{0};

        static Response withBody(QByteArray contentType, QByteArray body, int status = 200);
        static Response redirect(QByteArray location, int status = 302);
    };

    struct Request {
        QByteArray method;
        QString path;
        QUrlQuery query;
        // Header names in lower case.
        QMap<QByteArray, QByteArray> headers;
    };

    LocalHttpServer();
    ~LocalHttpServer() override;

    bool isListening() const { return m_server.isListening(); }
    // http://127.0.0.1:<port> followed by pathAndQuery, which begins with "/".
    QUrl url(const QString &pathAndQuery) const;
    QUrl baseUrl() const;

    // Answers for a path (the query is not part of it); unknown paths get 404.
    void setResponse(const QString &path, Response response);

    const std::vector<Request> &requests() const { return m_requests; }
    int requestCount(const QString &path) const;

private:
    void accept();
    void answer(QTcpSocket *socket, const QByteArray &head);

    QTcpServer m_server;
    QMap<QString, Response> m_responses;
    std::vector<Request> m_requests;
};

} // namespace tallowmark
