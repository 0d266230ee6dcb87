#include "capture/URLNormalizer.h"

#include <QRegularExpression>
#include <QSet>

namespace tallowmark::URLNormalizer {

namespace {

const QSet<QString> &unsupportedSchemes()
{
    static const QSet<QString> schemes{
        QStringLiteral("about"),      QStringLiteral("arc"),  QStringLiteral("brave"),
        QStringLiteral("chrome"),     QStringLiteral("chrome-extension"),
        QStringLiteral("edge"),       QStringLiteral("file"), QStringLiteral("moz-extension"),
        QStringLiteral("safari-extension"),
    };
    return schemes;
}

// The extension store's pages are browser-internal in practice and never a website context.
const QString chromeWebStoreAddress = QStringLiteral("chrome.google.com/webstore");

} // namespace

QString normalizeDomain(const QString &hostOrDomain)
{
    QString domain = hostOrDomain.trimmed().toLower();
    if (domain.startsWith(QLatin1String("www.")))
        domain.remove(0, 4);
    return domain;
}

QString asciiHost(const QUrl &url)
{
    // "example.com." names the same site as "example.com" (the dot is the DNS root).
    QString host = url.host(QUrl::EncodeUnicode);
    if (host.endsWith(QLatin1Char('.')))
        host.chop(1);
    return host;
}

std::optional<NormalizedBrowserURL> normalizeBrowserURL(const QString &address)
{
    QString text = address.trimmed();
    if (text.isEmpty())
        return std::nullopt;

    static const QRegularExpression hasScheme(QStringLiteral("^[a-z][a-z0-9+.-]*://"),
                                              QRegularExpression::CaseInsensitiveOption);
    if (!hasScheme.match(text).hasMatch())
        text.prepend(QStringLiteral("https://"));

    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid())
        return std::nullopt;

    const QString scheme = url.scheme().toLower();
    if (scheme.isEmpty() || unsupportedSchemes().contains(scheme))
        return std::nullopt;
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;

    const QString host = asciiHost(url).toLower();
    if (host.isEmpty() || !host.contains(QLatin1Char('.')))
        return std::nullopt;

    const QString domain = normalizeDomain(host);
    if (domain.isEmpty() || domain.startsWith(QLatin1String("extensions.")))
        return std::nullopt;

    if ((domain + url.path()).contains(chromeWebStoreAddress))
        return std::nullopt;

    return NormalizedBrowserURL{url, domain};
}

} // namespace tallowmark::URLNormalizer
