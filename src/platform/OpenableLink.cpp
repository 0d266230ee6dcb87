#include "platform/OpenableLink.h"

namespace tallowmark {

std::optional<QUrl> openableWebLink(const QString &stored)
{
    const QUrl url(stored, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    return url;
}

} // namespace tallowmark
