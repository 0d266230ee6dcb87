#include "capture/URLNormalizer.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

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

// The extension store's pages are browser-internal in practice and never a website context: at its
// former address, a path on chrome.google.com, and at its current one, a host of its own.
const QString chromeWebStoreAddress = QStringLiteral("chrome.google.com/webstore");
const QString chromeWebStoreHost = QStringLiteral("chromewebstore.google.com");

} // namespace

QString normalizeDomain(const QString &hostOrDomain)
{
    QString domain = hostOrDomain.trimmed().toLower();
    if (domain.startsWith(QLatin1String("www.")))
        domain.remove(0, 4);
    return domain;
}

bool namesASite(const QString &domain)
{
    return !domain.isEmpty() && domain != QLatin1String("http") && domain != QLatin1String("https");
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

    // A scheme is a name and a colon, unless a port follows it ("example.com:8080/a" is a host).
    static const QRegularExpression hasScheme(QStringLiteral("^[a-z][a-z0-9+.-]*:(?!\\d+(?:[/?#]|$))"),
                                              QRegularExpression::CaseInsensitiveOption);
    if (!hasScheme.match(text).hasMatch())
        text.prepend(QStringLiteral("https://"));
    if (hasOverlongHost(text))
        return std::nullopt;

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
    if (!namesASite(domain) || domain.startsWith(QLatin1String("extensions.")))
        return std::nullopt;

    if (domain == chromeWebStoreHost || (domain + url.path()).contains(chromeWebStoreAddress))
        return std::nullopt;

    return NormalizedBrowserURL{url, domain};
}

bool hasOverlongHost(QStringView address)
{
    const auto isAsciiLetter = [](QChar ch) {
        return (ch >= QLatin1Char('a') && ch <= QLatin1Char('z')) || (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'));
    };
    qsizetype at = 0;
    if (!address.isEmpty() && isAsciiLetter(address.front())) {
        qsizetype end = 1;
        while (end < address.size()
               && (isAsciiLetter(address.at(end)) || address.at(end).isDigit() || QStringLiteral("+-.").contains(address.at(end))))
            ++end;
        if (end < address.size() && address.at(end) == QLatin1Char(':'))
            at = end + 1;
    }
    if (!address.sliced(at).startsWith(QLatin1String("//")))
        return false; // no host written
    at += 2;
    qsizetype end = at;
    while (end < address.size() && !QStringLiteral("/?#").contains(address.at(end)))
        ++end;
    QStringView host = address.sliced(at, end - at);
    if (const qsizetype userInfoEnd = host.lastIndexOf(QLatin1Char('@')); userInfoEnd >= 0)
        host = host.sliced(userInfoEnd + 1);
    if (const qsizetype colon = host.lastIndexOf(QLatin1Char(':')); colon >= 0 && !host.endsWith(QLatin1Char(']'))) {
        const QStringView port = host.sliced(colon + 1);
        if (std::all_of(port.begin(), port.end(), [](QChar ch) { return ch >= QLatin1Char('0') && ch <= QLatin1Char('9'); }))
            host.truncate(colon);
    }
    return host.size() > maximumHostLength;
}

} // namespace tallowmark::URLNormalizer
