#pragma once

#include "capture/NormalizedBrowserURL.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace tallowmark {

// Decides whether a browser address is an ordinary web page, and reduces a host to the one domain
// form used in context keys, favicon cache names, link items and website names.
namespace URLNormalizer {

// Trimmed, lower-cased (Unicode mapping, never the locale), one leading "www." removed.
QString normalizeDomain(const QString &hostOrDomain);

// The host of a parsed URL in the form that goes into domains: internationalised names are kept
// in their ASCII (punycode) form, so a stored "domain:" key never depends on how a browser or a
// user wrote the name. One trailing dot (the DNS root) is dropped. Empty when the URL has no host.
QString asciiHost(const QUrl &url);

// Nothing for anything but an http or https page whose host has a dot.
std::optional<NormalizedBrowserURL> normalizeBrowserURL(const QString &address);

} // namespace URLNormalizer

} // namespace tallowmark
