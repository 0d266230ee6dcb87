#include "support/LocalHttpServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace tallowmark {

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    default: return "Status";
    }
}

} // namespace

LocalHttpServer::Response LocalHttpServer::Response::withBody(QByteArray contentType, QByteArray body, int status)
{
    Response response;
    response.status = status;
    if (!contentType.isEmpty())
        response.headers.append({"Content-Type", std::move(contentType)});
    response.body = std::move(body);
    return response;
}

LocalHttpServer::Response LocalHttpServer::Response::redirect(QByteArray location, int status)
{
    Response response;
    response.status = status;
    response.headers.append({"Location", std::move(location)});
    return response;
}

LocalHttpServer::LocalHttpServer()
{
    connect(&m_server, &QTcpServer::newConnection, this, &LocalHttpServer::accept);
    m_server.listen(QHostAddress::LocalHost, 0);
}

LocalHttpServer::~LocalHttpServer()
{
    m_server.close();
}

QUrl LocalHttpServer::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
}

QUrl LocalHttpServer::url(const QString &pathAndQuery) const
{
    return QUrl(baseUrl().toString() + pathAndQuery);
}

void LocalHttpServer::setResponse(const QString &path, Response response)
{
    m_responses.insert(path, std::move(response));
}

int LocalHttpServer::requestCount(const QString &path) const
{
    int count = 0;
    for (const Request &request : m_requests)
        count += request.path == path ? 1 : 0;
    return count;
}

void LocalHttpServer::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            if (buffer->contains("\r\n\r\n"))
                return; // already answered or answering; a GET has no body
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end >= 0)
                answer(socket, buffer->left(end));
        });
    }
}

void LocalHttpServer::answer(QTcpSocket *socket, const QByteArray &head)
{
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    Request request;
    request.method = requestLine.value(0);
    const QUrl target(QString::fromLatin1(requestLine.value(1)));
    request.path = target.path();
    request.query = QUrlQuery(target);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    m_requests.push_back(request);

    Response response;
    response.status = 404;
    response.body = "not found";
    response.headers.append({QByteArray("Content-Type"), QByteArray("text/plain")});
    if (const auto it = m_responses.constFind(request.path); it != m_responses.constEnd())
        response = *it;
    if (response.silent)
        return;

    QPointer<QTcpSocket> guarded(socket);
    auto send = [guarded, response] {
        if (!guarded || guarded->state() != QAbstractSocket::ConnectedState)
            return;
        QByteArray bytes = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status)
            + "\r\nContent-Length: " + QByteArray::number(response.body.size()) + "\r\nConnection: close\r\n";
        for (const auto &[name, value] : response.headers)
            bytes += name + ": " + value + "\r\n";
        bytes += "\r\n";
        if (response.trickle.count() == 0) {
            guarded->write(bytes + response.body);
            guarded->disconnectFromHost();
            return;
        }
        guarded->write(bytes);
        auto *drip = new QTimer(guarded.data());
        auto sent = std::make_shared<qsizetype>(0);
        QObject::connect(drip, &QTimer::timeout, guarded.data(), [guarded, drip, sent, body = response.body] {
            if (*sent == body.size()) {
                drip->stop();
                guarded->disconnectFromHost();
                return;
            }
            guarded->write(body.mid((*sent)++, 1));
        });
        drip->start(response.trickle);
    };
    if (response.delay.count() > 0)
        QTimer::singleShot(response.delay, socket, send);
    else
        send();
}

} // namespace tallowmark

#include "moc_LocalHttpServer.cpp"
