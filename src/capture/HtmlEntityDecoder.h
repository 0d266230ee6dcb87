#pragma once

#include <QString>

namespace tallowmark {

// Decodes HTML character references in text taken from web pages: the named ones of HTML 4 (and
// &apos;), which need their ";", and decimal or hexadecimal numeric ones. Anything else, tags
// included, stays as written. A small decoder of our own, so that untrusted page text never goes
// through a full HTML reader.
namespace HtmlEntityDecoder {

QString decode(const QString &text);

} // namespace HtmlEntityDecoder

} // namespace tallowmark
