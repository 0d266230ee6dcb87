#pragma once

#include "capture/NormalizedBrowserURL.h"

#include <QString>
#include <QStringView>
#include <QUrl>

#include <optional>

namespace tallowmark {

// Decides whether a browser address is an ordinary web page, and reduces a host to the one domain
// form used in context keys, favicon cache names, link items and website names.
namespace URLNormalizer {

// Trimmed, lower-cased (Unicode mapping, never the locale), one leading "www." removed.
QString normalizeDomain(const QString &hostOrDomain);

// Whether a normalised domain can name a site: not empty, and not a web scheme's name, which is all
// a doubled address ("https://www.https://www.") leaves of its host.
bool namesASite(const QString &domain);

// The host of a parsed URL in the form that goes into domains: internationalised names are kept
// in their ASCII (punycode) form, so a stored "domain:" key never depends on how a browser or a
// user wrote the name. One trailing dot (the DNS root) is dropped. Empty when the URL has no host.
QString asciiHost(const QUrl &url);

// Nothing for anything but an http or https page whose host has a dot. Text without a scheme is
// read as a web address ("example.com/page", "example.com:8080"); any other scheme ("mailto:",
// "javascript:") is no web page.
std::optional<NormalizedBrowserURL> normalizeBrowserURL(const QString &address);

// The longest host name there is (the DNS limit).
inline constexpr qsizetype maximumHostLength = 253;

// Whether the host written in the address ("scheme://host" or "//host", without user info and port)
// is longer than any host can be. Such an address is refused before a QUrl is made of it: QUrl
// prepares a host's international name in time that grows with the square of a run of combining marks.
bool hasOverlongHost(QStringView address);

} // namespace URLNormalizer

} // namespace tallowmark
