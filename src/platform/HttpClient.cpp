#include "platform/HttpClient.h"

#include "platform/ProcessWide.h"
#include "platform/linux/QtHttpClient.h"

namespace tallowmark {

bool HttpClient::isFetchableScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

HttpClient &HttpClient::shared()
{
    return processWide<HttpClient>([] { return new QtHttpClient; });
}

} // namespace tallowmark
