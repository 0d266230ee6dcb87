// Typed or pasted text through the link detector, and browser addresses through the normaliser and
// the website names. The bare-domain search must find what a plain search by its pattern finds
// (on texts short enough for the plain search to finish).
#include "FuzzSupport.h"
#include "capture/DomainDisplayNameFormatter.h"
#include "capture/URLDetector.h"
#include "capture/URLNormalizer.h"
#include "support/PlainBareDomainSearch.h"

using namespace tallowmark;
using fuzz::require;

namespace {

constexpr qsizetype plainSearchLimit = 4096;

// Lower-case ASCII (international names in punycode), without the root's dot.
bool isNormalizedAsciiDomain(const QString &domain)
{
    for (const QChar ch : domain) {
        if (ch.unicode() > 0x7f || ch.isUpper() || ch.isSpace())
            return false;
    }
    return !domain.isEmpty() && !domain.endsWith(QLatin1Char('.'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzz::textOf(data, size);

    if (const std::optional<DetectedURL> detected = URLDetector::detect(text)) {
        const QString scheme = detected->url.scheme();
        require(detected->url.isValid(), "a detected link is a valid URL");
        require(scheme == QLatin1String("http") || scheme == QLatin1String("https"), "a detected link is a web address");
        require(URLNormalizer::asciiHost(detected->url).contains(QLatin1Char('.')), "a link's host has a dot");
        require(!detected->domain.isEmpty(), "a link has a domain");
        require(detected->remainingText.size() < text.trimmed().size(), "the link's characters leave the text");
        require(detected->remainingText == detected->remainingText.trimmed(), "the remaining text is trimmed");
        require(QUrl(detected->absoluteString, QUrl::TolerantMode) == detected->url, "the stored text reads back as the link");
    }

    if (text.size() <= plainSearchLimit && text.isValidUtf16())
        require(URLDetector::firstBareDomain(text) == plainBareDomainSearch(text),
                "the bare-domain search finds what a plain search finds");

    if (const std::optional<NormalizedBrowserURL> page = URLNormalizer::normalizeBrowserURL(text)) {
        require(page->url.isValid(), "a normalised page address is valid");
        require(isNormalizedAsciiDomain(page->domain), "a page's domain is lower-case ASCII");
        (void)DomainDisplayNameFormatter::displayName(page->domain);
    }
    (void)DomainDisplayNameFormatter::displayName(text);
    return 0;
}
