#include "capture/DomainDisplayNameFormatter.h"

#include "capture/URLNormalizer.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <QUrl>

namespace tallowmark::DomainDisplayNameFormatter {

namespace {

// Looked up by the whole normalised domain, never by suffix.
const QHash<QString, QString> &knownDomains()
{
    static const QHash<QString, QString> names{
        {QStringLiteral("amazon.com"), QStringLiteral("Amazon")},
        {QStringLiteral("apple.com"), QStringLiteral("Apple")},
        {QStringLiteral("developer.apple.com"), QStringLiteral("Apple Developer")},
        {QStringLiteral("chatgpt.com"), QStringLiteral("ChatGPT")},
        {QStringLiteral("figma.com"), QStringLiteral("Figma")},
        {QStringLiteral("github.com"), QStringLiteral("GitHub")},
        {QStringLiteral("google.com"), QStringLiteral("Google")},
        {QStringLiteral("linear.app"), QStringLiteral("Linear")},
        {QStringLiteral("notion.so"), QStringLiteral("Notion")},
        {QStringLiteral("slack.com"), QStringLiteral("Slack")},
        {QStringLiteral("stackoverflow.com"), QStringLiteral("Stack Overflow")},
        {QStringLiteral("stripe.com"), QStringLiteral("Stripe")},
        {QStringLiteral("youtube.com"), QStringLiteral("YouTube")},
    };
    return names;
}

const QSet<QString> &multiPartTLDs()
{
    static const QSet<QString> suffixes{
        QStringLiteral("co.uk"), QStringLiteral("com.au"), QStringLiteral("com.br"),
        QStringLiteral("co.jp"), QStringLiteral("co.in"),  QStringLiteral("com.mx"),
    };
    return suffixes;
}

QString baseDomainLabel(const QStringList &labels)
{
    const qsizetype n = labels.size();
    if (n <= 2)
        return labels.first();
    const QString lastTwo = labels.at(n - 2) + QLatin1Char('.') + labels.at(n - 1);
    return multiPartTLDs().contains(lastTwo) ? labels.at(n - 3) : labels.at(n - 2);
}

// Characters as the user sees them: one accented letter, decomposed or not, is one.
qsizetype graphemeCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString capitalizedFirstGrapheme(const QString &word)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    const qsizetype end = finder.toNextBoundary();
    if (end <= 0)
        return word;
    return word.left(end).toUpper() + word.mid(end);
}

// Stored domains keep internationalised labels in punycode; people read them in their own script.
QString readableLabel(const QString &label)
{
    if (!label.startsWith(QLatin1String("xn--")))
        return label;
    const QString decoded = QUrl::fromAce(label.toLatin1(), QUrl::IgnoreIDNWhitelist);
    return decoded.isEmpty() ? label : decoded;
}

} // namespace

QString displayName(const QString &domain)
{
    const QString normalized = URLNormalizer::normalizeDomain(domain);
    if (const auto known = knownDomains().constFind(normalized); known != knownDomains().constEnd())
        return known.value();

    const QStringList labels = normalized.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (labels.isEmpty())
        return domain;

    const QString base = readableLabel(baseDomainLabel(labels));
    if (graphemeCount(base) <= 2)
        return normalized;

    QString spaced = base;
    spaced.replace(QLatin1Char('-'), QLatin1Char(' ')).replace(QLatin1Char('_'), QLatin1Char(' '));
    QStringList words = spaced.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString &word : words)
        word = capitalizedFirstGrapheme(word);
    return words.join(QLatin1Char(' '));
}

} // namespace tallowmark::DomainDisplayNameFormatter
