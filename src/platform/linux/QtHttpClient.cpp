#include "platform/linux/QtHttpClient.h"

#include "core/GuardedCompletion.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>
#include <optional>

namespace tallowmark {

namespace {

// Enough for any real redirect chain; a loop ends as a failure.
constexpr int maximumRedirects = 10;

struct Transfer {
    HttpRequest request;
    bool cancelled = false;
    GuardedCompletion<HttpResult> completion;
    QByteArray body;
    bool truncated = false;
    bool contentTypeChecked = false;
    // Set when this client ends the reply itself.
    std::optional<HttpError> failure;
};

QString mediaType(const QByteArray &contentTypeHeader)
{
    const qsizetype semicolon = contentTypeHeader.indexOf(';');
    const QByteArray type = semicolon < 0 ? contentTypeHeader : contentTypeHeader.left(semicolon);
    return QString::fromLatin1(type).trimmed().toLower();
}

std::optional<int> statusCode(const QNetworkReply *reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return std::nullopt;
    return status.toInt();
}

void deliver(const std::shared_ptr<Transfer> &transfer, HttpResult result)
{
    if (transfer->cancelled)
        return;
    // Taken out first so that a completion that starts another request cannot run twice.
    const GuardedCompletion<HttpResult> completion = std::exchange(transfer->completion, {});
    completion(std::move(result));
}

} // namespace

QtHttpClient::QtHttpClient(QObject *parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
{
}

void QtHttpClient::get(const HttpRequest &request, QObject *context, Completion completion)
{
    auto transfer = std::make_shared<Transfer>();
    transfer->request = request;
    transfer->completion = GuardedCompletion<HttpResult>(context, std::move(completion));

    if (!request.url.isValid() || !isFetchableScheme(request.url)) {
        QTimer::singleShot(0, this, [transfer] { deliver(transfer, std::unexpected(HttpError::unsupportedScheme)); });
        return;
    }

    QNetworkRequest networkRequest(request.url);
    networkRequest.setTransferTimeout(static_cast<int>(request.timeout.count()));
    networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                                request.cachePolicy == HttpRequest::CachePolicy::reloadIgnoringCache
                                    ? QNetworkRequest::AlwaysNetwork
                                    : QNetworkRequest::PreferCache);
    // Every redirect is checked here, so that no hop leaves http and https.
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    networkRequest.setMaximumRedirectsAllowed(maximumRedirects);
    for (const auto &[name, value] : request.headers)
        networkRequest.setRawHeader(name, value);

    QNetworkReply *reply = m_manager->get(networkRequest);
    // Qt stops taking data from the socket once this much waits unread, so memory stays near the cap.
    reply->setReadBufferSize(request.maxBodyBytes + 1);

    if (context) {
        connect(context, &QObject::destroyed, reply, [transfer, reply] {
            transfer->cancelled = true;
            reply->abort();
        });
    }

    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, [transfer, reply] {
        if (reply->isFinished())
            return;
        transfer->failure = HttpError::timedOut;
        reply->abort();
    });
    deadline->start(request.deadline);

    connect(reply, &QNetworkReply::redirected, reply, [transfer, reply](const QUrl &target) {
        if (isFetchableScheme(target)) {
            emit reply->redirectAllowed();
            return;
        }
        transfer->failure = HttpError::unsupportedScheme;
        reply->abort();
    });

    // False when the body must not be read: the reply has been ended.
    auto acceptsContentType = [transfer, reply] {
        if (transfer->contentTypeChecked)
            return true;
        transfer->contentTypeChecked = true;
        const QString type = mediaType(reply->rawHeader("Content-Type"));
        if (transfer->request.acceptedContentTypes.isEmpty() || type.isEmpty()
            || transfer->request.acceptedContentTypes.contains(type))
            return true;
        transfer->failure = HttpError::unacceptableContentType;
        reply->abort();
        return false;
    };

    auto readAvailable = [transfer, reply, acceptsContentType] {
        if (transfer->failure || transfer->truncated || !reply->isOpen())
            return;
        if (!acceptsContentType())
            return;
        const qint64 room = transfer->request.maxBodyBytes - transfer->body.size();
        const QByteArray chunk = reply->read(room + 1);
        if (chunk.size() > room) {
            transfer->body.append(chunk.left(room));
            transfer->truncated = true;
            reply->abort();
            return;
        }
        transfer->body.append(chunk);
    };

    connect(reply, &QNetworkReply::readyRead, reply, readAvailable);

    connect(reply, &QNetworkReply::finished, this, [transfer, reply, readAvailable] {
        reply->deleteLater();
        // The rest of an answer, error pages included; a refused content type ends here too.
        readAvailable();
        if (transfer->failure) {
            deliver(transfer, std::unexpected(*transfer->failure));
            return;
        }

        HttpResponse response;
        response.statusCode = statusCode(reply).value_or(0);
        response.contentType = mediaType(reply->rawHeader("Content-Type"));
        response.url = reply->url();
        response.truncated = transfer->truncated;

        if (!transfer->truncated && reply->error() != QNetworkReply::NoError) {
            switch (reply->error()) {
            case QNetworkReply::OperationCanceledError: // the transfer time-out ends a reply this way
            case QNetworkReply::TimeoutError:
                deliver(transfer, std::unexpected(HttpError::timedOut));
                return;
            case QNetworkReply::ProtocolUnknownError:
            case QNetworkReply::InsecureRedirectError:
                deliver(transfer, std::unexpected(HttpError::unsupportedScheme));
                return;
            default:
                break;
            }
            // An HTTP error status still is an answer; anything else is a failed transfer.
            if (!statusCode(reply)) {
                deliver(transfer, std::unexpected(HttpError::network));
                return;
            }
        }
        response.body = std::move(transfer->body);
        deliver(transfer, std::move(response));
    });
}

} // namespace tallowmark

tallowmark::HttpClient *tallowmark_make_http_client()
{
    return new tallowmark::QtHttpClient;
}

#include "moc_QtHttpClient.cpp"
