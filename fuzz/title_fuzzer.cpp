// Fetched page bytes through the link-title reader, and text through the entity decoder. The first
// byte says whether the body was cut off at the size cap.
#include "FuzzSupport.h"
#include "capture/HtmlEntityDecoder.h"
#include "capture/LinkTitleExtractor.h"
#include "core/OutsideText.h"

#include <QByteArray>
#include <QUrl>

using namespace tallowmark;
using fuzz::require;

namespace {

void requireCleanTitle(const std::optional<QString> &title)
{
    if (!title)
        return;
    require(!title->isEmpty() && *title == title->trimmed(), "a title is cleaned");
    require(title->size() <= OutsideText::maximumTitleLength, "a title is at most a title's length");
    require(*title == OutsideText::withoutBidiControls(*title), "a title shows its characters in order");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool truncated = data[0] & 1;
    const QByteArray body(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));

    const std::optional<QString> page = LinkTitleExtractor::decodePageText(body, truncated);
    require(page.has_value(), "every body decodes as UTF-8 or Latin-1");
    const QUrl base(QStringLiteral("https://www.example.com/articles/1"));
    const LinkTitleExtractor::PageTitles titles = LinkTitleExtractor::extractPageTitles(*page, base);
    requireCleanTitle(titles.metaTitle);
    requireCleanTitle(titles.jsonLDTitle);
    requireCleanTitle(titles.title);
    if (titles.oEmbedURL)
        require(titles.oEmbedURL->isValid() && !titles.oEmbedURL->isRelative(), "an oEmbed address is absolute");
    if (titles.title)
        (void)LinkTitleExtractor::isGenericTitle(*titles.title, QStringLiteral("example.com"));

    const QString decoded = HtmlEntityDecoder::decode(*page);
    require(decoded.size() <= page->size(), "no character reference is shorter than what it stands for");
    if (!page->contains(QLatin1Char('&')))
        require(decoded == *page, "text without references stays as it is");
    return 0;
}
