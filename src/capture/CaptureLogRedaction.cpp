#include "capture/CaptureLogRedaction.h"

#include "capture/URLNormalizer.h"

#include <QRegularExpression>

namespace tallowmark::CaptureLogRedaction {

namespace {

const QString shortenedPath = QStringLiteral("/\u2026");

// Where the user info of an address QUrl cannot read ends: the last "@" before its path, query or
// fragment, or -1. A password may hold blanks and "@", so an address that ends at a blank before any
// of those is followed on along its line; never past the next address, so that a line of many
// addresses is read once.
qsizetype endOfUserInfo(const QString &text, qsizetype hostStart, qsizetype addressEnd)
{
    qsizetype userInfoEnd = -1;
    for (qsizetype at = hostStart; at < text.size(); ++at) {
        const QChar ch = text.at(at);
        if (QStringLiteral("/?#\n\r").contains(ch))
            break;
        if (at >= addressEnd && QStringView(text).sliced(at).startsWith(QLatin1String("://")))
            break;
        if (ch == QLatin1Char('@'))
            userInfoEnd = at;
    }
    return userInfoEnd;
}

} // namespace

QString redactedURL(const QUrl &url)
{
    const QString kept =
        url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemovePath).toString();
    const QString path = url.path();
    if (path.isEmpty())
        return kept;
    return kept + (path == QLatin1String("/") ? path : shortenedPath);
}

QString redactedText(const QString &text)
{
    static const QRegularExpression address(QStringLiteral("[A-Za-z][A-Za-z0-9+.-]*://[^\\s]+"));
    QString result;
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = address.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedStart() < last)
            continue; // inside user info already left out
        result += text.mid(last, match.capturedStart() - last);
        const QString found = match.captured();
        const QUrl url = URLNormalizer::hasOverlongHost(found) ? QUrl() : QUrl(found, QUrl::TolerantMode);
        if (url.isValid() && !url.scheme().isEmpty()) {
            result += redactedURL(url);
            last = match.capturedEnd();
            continue;
        }
        // What QUrl cannot read loses its user info by the text alone, and is cut after its host.
        const qsizetype hostStart = match.capturedStart() + found.indexOf(QStringLiteral("://")) + 3;
        const qsizetype userInfoEnd = endOfUserInfo(text, hostStart, match.capturedEnd());
        const qsizetype kept = userInfoEnd < 0 ? hostStart : userInfoEnd + 1;
        qsizetype end = kept;
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        const QString rest = text.mid(kept, end - kept);
        static const QRegularExpression pathQueryOrFragment(QStringLiteral("[/?#]"));
        const qsizetype cut = rest.indexOf(pathQueryOrFragment);
        result += text.mid(match.capturedStart(), hostStart - match.capturedStart())
            + (cut < 0 ? rest : rest.left(cut) + (rest.at(cut) == QLatin1Char('/') ? shortenedPath : QString()));
        last = end;
    }
    result += text.mid(last);
    return result;
}

QString orNil(const std::optional<QString> &text)
{
    return text.value_or(QStringLiteral("nil"));
}

} // namespace tallowmark::CaptureLogRedaction
