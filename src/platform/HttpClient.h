#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <expected>
#include <functional>
#include <utility>

namespace tallowmark {

// One GET request. Only http and https addresses are fetched, the first one and every redirect.
struct HttpRequest {
    enum class CachePolicy {
        // Answer from a local copy when there is one, else load.
        useCachedElseLoad,
        // Never answer from a local copy.
        reloadIgnoringCache,
    };

    QUrl url;
    // Ends the request when no data moves for this long.
    std::chrono::milliseconds timeout{std::chrono::seconds(6)};
    // Ends the request, redirects and body included, this long after it started, however steadily
    // data moves: a server that sends a byte now and then is not waited on for minutes.
    std::chrono::milliseconds deadline{std::chrono::seconds(20)};
    CachePolicy cachePolicy = CachePolicy::useCachedElseLoad;
    QList<std::pair<QByteArray, QByteArray>> headers;
    // Reading stops once the body reaches this many bytes; the response then says truncated.
    qint64 maxBodyBytes = 2 * 1024 * 1024;
    // Media types (lower case, without parameters) whose bodies are read; empty accepts any.
    // A response without a content type is accepted; any other type ends the request unread.
    QStringList acceptedContentTypes;
};

struct HttpResponse {
    int statusCode = 0;
    // The media type of the Content-Type header, lower case without parameters; empty when absent.
    QString contentType;
    QByteArray body;
    // The body was cut off at the request's maxBodyBytes.
    bool truncated = false;
    // The address that answered, after redirects.
    QUrl url;

    bool isSuccess() const { return statusCode >= 200 && statusCode <= 299; }
};

enum class HttpError {
    unsupportedScheme, // the address, or a redirect, is not http or https
    timedOut,
    unacceptableContentType,
    network, // connection, TLS, protocol or any other transport failure
};

using HttpResult = std::expected<HttpResponse, HttpError>;

// GET over the network. Completions run on the main thread, always after get() has returned, exactly
// once per request, and never once their context object is gone.
class HttpClient {
public:
    using Completion = std::function<void(HttpResult)>;

    virtual ~HttpClient() = default;

    // Call on the main thread.
    virtual void get(const HttpRequest &request, QObject *context, Completion completion) = 0;

    // Inline: the network module beside the program asks it too, and links nothing of ours.
    static bool isFetchableScheme(const QUrl &url)
    {
        const QString scheme = url.scheme().toLower();
        return scheme == QLatin1String("http") || scheme == QLatin1String("https");
    }

    // The process-wide client, made on first use on the main thread.
    static HttpClient &shared();
};

} // namespace tallowmark
