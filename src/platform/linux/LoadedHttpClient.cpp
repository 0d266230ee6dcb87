#include "platform/linux/LoadedHttpClient.h"

#include "core/GuardedCompletion.h"
#include "platform/Logger.h"
#include "platform/linux/QtHttpClient.h"

#include <QCoreApplication>
#include <QLibrary>

#include <utility>

namespace tallowmark {

LoadedHttpClient::LoadedHttpClient(QString modulePath)
    : m_modulePath(std::move(modulePath))
{
}

QString LoadedHttpClient::besideTheProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/tallowmark-http.so");
}

void LoadedHttpClient::get(const HttpRequest &request, QObject *context, Completion completion)
{
    if (HttpClient *loaded = client()) {
        loaded->get(request, context, std::move(completion));
        return;
    }
    // Still after get() has returned, as every completion.
    GuardedCompletion<HttpResult>(context, std::move(completion)).post(std::unexpected(HttpError::network));
}

HttpClient *LoadedHttpClient::client()
{
    if (std::exchange(m_loadTried, true))
        return m_client;
    QLibrary module(m_modulePath);
    using Make = decltype(&tallowmark_make_http_client);
    if (const auto make = reinterpret_cast<Make>(module.resolve("tallowmark_make_http_client")))
        m_client = make();
    else
        Logger(QStringLiteral("Network")).write(SystemLog::Type::Error,
                                                QStringLiteral("no web requests: ") + module.errorString());
    return m_client;
}

} // namespace tallowmark
