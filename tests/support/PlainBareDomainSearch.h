#pragma once

#include "capture/URLDetector.h"

#include <QRegularExpression>

#include <optional>

namespace tallowmark {

// The first bare domain a plain search by the detector's pattern finds, match after match from the
// start of the text, passing over e-mail addresses and names inside addresses of another kind: what
// URLDetector::firstBareDomain must agree with.
inline std::optional<URLDetector::TextRange> plainBareDomainSearch(const QString &text)
{
    QRegularExpressionMatchIterator matches = URLDetector::bareDomainPattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const qsizetype start = match.capturedStart(1);
        const qsizetype end = match.capturedEnd(1);
        const bool email = (start > 0 && text.at(start - 1) == QLatin1Char('@'))
            || (end < text.size() && text.at(end) == QLatin1Char('@'));
        const URLDetector::TextRange range{start, end - start};
        if (!email && !URLDetector::isInsideAnotherAddress(text, range))
            return range;
    }
    return std::nullopt;
}

} // namespace tallowmark
