#include "capture/CaptureLogRedaction.h"

#include <QRegularExpression>

namespace tallowmark::CaptureLogRedaction {

QString redactedURL(const QUrl &url)
{
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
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
        // Whatever an address cannot be parsed into is cut at its first query or fragment mark.
        const QUrl url(found, QUrl::TolerantMode);
        if (url.isValid() && !url.scheme().isEmpty()) {
            result += redactedURL(url);
        } else {
            const qsizetype cut = found.indexOf(QRegularExpression(QStringLiteral("[?#]")));
            result += cut < 0 ? found : found.left(cut);
        }
        last = match.capturedEnd();
    }
    result += text.mid(last);
    return result;
}

} // namespace tallowmark::CaptureLogRedaction
