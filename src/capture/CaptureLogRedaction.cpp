#include "capture/CaptureLogRedaction.h"

#include "capture/URLNormalizer.h"

#include <QRegularExpression>

namespace tallowmark::CaptureLogRedaction {

namespace {

const QString shortenedPath = QStringLiteral("/\u2026");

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
        result += text.mid(last, match.capturedStart() - last);
        QString found = match.captured();
        const QUrl url = URLNormalizer::hasOverlongHost(found) ? QUrl() : QUrl(found, QUrl::TolerantMode);
        if (url.isValid() && !url.scheme().isEmpty()) {
            result += redactedURL(url);
        } else {
            // Whatever an address cannot be parsed into is cut after its host.
            const qsizetype hostStart = found.indexOf(QStringLiteral("://")) + 3;
            const qsizetype cut = found.indexOf(QRegularExpression(QStringLiteral("[/?#]")), hostStart);
            result += cut < 0 ? found : found.left(cut) + (found.at(cut) == QLatin1Char('/') ? shortenedPath : QString());
        }
        last = match.capturedEnd();
    }
    result += text.mid(last);
    return result;
}

QString orNil(const std::optional<QString> &text)
{
    return text.value_or(QStringLiteral("nil"));
}

} // namespace tallowmark::CaptureLogRedaction
