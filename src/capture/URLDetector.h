#pragma once

#include "capture/DetectedURL.h"

#include <QRegularExpression>
#include <QString>

#include <optional>

namespace tallowmark {

// Finds the first web link in typed text: an http or https address or a "www." host first, a bare
// domain name second. A link counts only when its host has a dot; e-mail addresses are not links.
namespace URLDetector {

std::optional<DetectedURL> detect(const QString &text);

// The fallback's pattern for bare domain names such as "example.org/path".
const QRegularExpression &bareDomainPattern();

struct TextRange {
    qsizetype start = 0;
    qsizetype length = 0;

    bool operator==(const TextRange &) const = default;
};

// Where the first match of bareDomainPattern() lies that is not part of an e-mail address (no "@"
// right before or after it): the first such match a search from the start of the text would give,
// found in time linear in the text's length.
std::optional<TextRange> firstBareDomain(const QString &text);

} // namespace URLDetector

} // namespace tallowmark
