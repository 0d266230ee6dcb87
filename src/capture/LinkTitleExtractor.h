#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace tallowmark {

// The pure rules that read a readable title out of a web page's text. Titles come back cleaned.
namespace LinkTitleExtractor {

// The page's title candidates, read in one pass over the page so that the reading can happen away
// from the main thread.
struct PageTitles {
    std::optional<QUrl> oEmbedURL;
    std::optional<QString> metaTitle;
    std::optional<QString> jsonLDTitle;
    std::optional<QString> title;

    bool operator==(const PageTitles &) const = default;
};

PageTitles extractPageTitles(const QString &html, const QUrl &baseURL);

// Page bytes as text: UTF-8, else ISO Latin-1. A body cut off mid-character loses the broken tail
// before the UTF-8 test, so that a cap on the size does not turn a UTF-8 page into Latin-1.
std::optional<QString> decodePageText(const QByteArray &body, bool truncated);

// The first link tag with rel "alternate" and type "application/json+oembed", its href resolved
// against the page's address.
std::optional<QUrl> extractJSONOEmbedURL(const QString &html, const QUrl &baseURL);
// og:title or twitter:title, whichever comes first in the page with a non-empty content.
std::optional<QString> extractMetaTitle(const QString &html);
QStringList extractMetaTags(const QString &html);
// "headline", else "name", of the first JSON-LD block that has one. A block is a script tag whose type
// is "application/ld+json", quoted or not.
std::optional<QString> extractJSONLDTitle(const QString &html);
std::optional<QString> extractTitleValue(const QJsonValue &value);
std::optional<QString> extractTitle(const QString &html);
// The quoted value as written (no entity decoding); an unquoted value is not found.
std::optional<QString> extractAttribute(const QString &name, const QString &tag);

// Entities decoded, bidirectional controls dropped, white-space runs made one blank, trimmed and cut
// to OutsideText::maximumTitleLength characters; nothing when empty.
std::optional<QString> cleanTitle(const QString &text);
// Empty, a bare site word, or the site's display name.
bool isGenericTitle(const QString &title, const QString &domain);

} // namespace LinkTitleExtractor

} // namespace tallowmark
