#pragma once

#include "capture/DetectedURL.h"

#include <QRegularExpression>
#include <QString>

#include <optional>

namespace tallowmark {

// Finds the first web link in typed text: an http or https address or a "www." host first, a bare
// domain name second. A link counts only when its host has a dot; e-mail addresses are not links,
// and no address of another scheme is made into a web link.
namespace URLDetector {

std::optional<DetectedURL> detect(const QString &text);

// The fallback's pattern for bare domain names such as "example.org/path".
const QRegularExpression &bareDomainPattern();

struct TextRange {
    qsizetype start = 0;
    qsizetype length = 0;

    bool operator==(const TextRange &) const = default;
};

// Whether a bare domain lies inside an address of another kind than a web link: its word (the run
// without white space) begins with a scheme other than http and https ("ftp:", "javascript:"), or
// holds "://" or "@" before it ("ftp://host/x.org", "git@host:org/repo.git"). Such a name is never
// made into a web link.
bool isInsideAnotherAddress(const QString &text, TextRange range);

// Where the first match of bareDomainPattern() lies that is neither part of an e-mail address (no
// "@" right before or after it) nor inside another address: the first such match a search from the
// start of the text would give, found in time linear in the text's length.
std::optional<TextRange> firstBareDomain(const QString &text);

} // namespace URLDetector

} // namespace tallowmark
