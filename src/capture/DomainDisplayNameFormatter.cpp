#include "capture/DomainDisplayNameFormatter.h"

#include "capture/URLNormalizer.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <QUrl>

#include <algorithm>
#include <optional>
#include <string>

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

// Where the main label is among the labels.
qsizetype baseDomainLabelIndex(const QStringList &labels)
{
    const qsizetype n = labels.size();
    if (n <= 2)
        return 0;
    const QString lastTwo = labels.at(n - 2) + QLatin1Char('.') + labels.at(n - 1);
    return multiPartTLDs().contains(lastTwo) ? n - 3 : n - 2;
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

// Lower-case letters of Cyrillic and Greek that look like Latin letters or digits.
bool looksLatin(char32_t letter)
{
    static const std::u32string lookAlikes = U"\u0430\u0431\u0433\u0435\u0451\u0437\u043a\u043e\u043f\u0440\u0441"
                                              U"\u0443\u0445\u044a\u044c\u04bb\u0456\u0457\u0458\u04cf\u0501"
                                              U"\u051b\u0455\u051d\u0475\u04bd"
                                              U"\u03b1\u03b3\u03b5\u03b7\u03b9\u03ba\u03bd\u03bf\u03c1\u03c4"
                                              U"\u03c5\u03c7\u03c9";
    return lookAlikes.find(letter) != std::u32string::npos;
}

// The scripts of the text's letters, without the shared ones.
QSet<QChar::Script> letterScripts(const QString &text)
{
    QSet<QChar::Script> scripts;
    for (const char32_t scalar : QStringView(text).toUcs4()) {
        const QChar::Script script = QChar::script(scalar);
        if (QChar::isLetter(scalar) && script != QChar::Script_Common && script != QChar::Script_Inherited)
            scripts.insert(script);
    }
    return scripts;
}

// A decoded label that cannot pass for another site's name: letters of one script (East Asian
// scripts may be written together and with Latin), and no Cyrillic or Greek word made only of
// letters that look Latin, unless the top-level domain is written in that script too.
bool isSafeToShow(const QString &label, const QString &topLevelLabel)
{
    static const QSet<QChar::Script> eastAsian{QChar::Script_Latin, QChar::Script_Han, QChar::Script_Hiragana,
                                               QChar::Script_Katakana, QChar::Script_Hangul, QChar::Script_Bopomofo};
    const QSet<QChar::Script> scripts = letterScripts(label);
    if (scripts.size() > 1)
        return eastAsian.contains(scripts);
    if (scripts.isEmpty() || !(scripts.contains(QChar::Script_Cyrillic) || scripts.contains(QChar::Script_Greek)))
        return true;
    if (letterScripts(topLevelLabel) == scripts)
        return true;
    const QList<uint> letters = QStringView(label).toUcs4();
    return !std::all_of(letters.cbegin(), letters.cend(),
                        [](char32_t scalar) { return !QChar::isLetter(scalar) || looksLatin(scalar); });
}

// Stored domains keep internationalised labels in punycode; people read them in their own script
// where Qt's IDN policy shows the domain decoded and the label cannot pass for another site's.
// Nothing when the label stays in its ASCII form.
std::optional<QString> readableLabel(const QStringList &labels, qsizetype index)
{
    const QString &label = labels.at(index);
    if (!label.startsWith(QLatin1String("xn--")))
        return label;
    const QStringList shown = QUrl::fromAce(QUrl::toAce(labels.join(QLatin1Char('.')))).split(QLatin1Char('.'));
    if (shown.size() != labels.size() || shown.at(index).startsWith(QLatin1String("xn--"))
        || !isSafeToShow(shown.at(index), shown.last()))
        return std::nullopt;
    return shown.at(index);
}

} // namespace

QString displayName(const QString &domain)
{
    const QString normalized = URLNormalizer::normalizeDomain(domain);
    if (const auto known = knownDomains().constFind(normalized); known != knownDomains().constEnd())
        return known.value();
    // No host is that long, and preparing an international name takes time that grows with the square
    // of its run of combining marks: such a text is shown as it stands.
    if (normalized.size() > URLNormalizer::maximumHostLength)
        return normalized;

    const QStringList labels = normalized.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (labels.isEmpty())
        return domain;

    const std::optional<QString> readable = readableLabel(labels, baseDomainLabelIndex(labels));
    if (!readable)
        return normalized;
    const QString &base = *readable;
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
