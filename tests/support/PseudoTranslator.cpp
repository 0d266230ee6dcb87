#include "support/PseudoTranslator.h"

#include <QRegularExpression>

#include <array>
#include <cmath>

namespace tallowmark {

namespace {

// a-z and A-Z, each with a mark. The rare ones (not ä, é, ñ, ...) are how a pseudo text is told
// from sample data with accents of its own.
const QString lower = QStringLiteral("áƀçďéƒĝĥíĵķļɱñöþǫŕšţüṽŵẋýž");
const QString upper = QStringLiteral("ÅƁÇĐÉƑĜĤÎĴĶĻṀÑÖÞǪŔŠŢÜṼŴẊÝŽ");
const QString rare = QStringLiteral("ƀďƒĝĥĵķļɱþǫŕšţṽŵẋžƁĐƑĜĤĴĶĻṀÞǪŔŠŢṼŴẊŽ");

// Kept as they are: key names, which a user presses as they read them.
const QStringList keyNames{QStringLiteral("Ctrl"),  QStringLiteral("Shift"), QStringLiteral("Alt"),
                           QStringLiteral("Super"), QStringLiteral("Meta"),  QStringLiteral("Esc"),
                           QStringLiteral("Escape"), QStringLiteral("Enter"), QStringLiteral("Return"),
                           QStringLiteral("Tab"),   QStringLiteral("Space"), QStringLiteral("Backspace"),
                           QStringLiteral("Delete"), QStringLiteral("Del"),  QStringLiteral("Home"),
                           QStringLiteral("End")};

QChar accented(QChar c)
{
    if (c >= u'a' && c <= u'z')
        return lower.at(c.unicode() - u'a');
    if (c >= u'A' && c <= u'Z')
        return upper.at(c.unicode() - u'A');
    return c;
}

QString accentedWord(QStringView word)
{
    if (keyNames.contains(word))
        return word.toString();
    QString out;
    out.reserve(word.size());
    for (const QChar c : word)
        out.append(accented(c));
    return out;
}

} // namespace

PseudoTranslator::PseudoTranslator(QObject *parent)
    : QTranslator(parent)
{
    (void)m_english.load(QStringLiteral("tallowmark_en"), QStringLiteral(":/i18n"));
}

QString PseudoTranslator::translate(const char *context, const char *sourceText, const char *disambiguation, int n) const
{
    if (!sourceText || !*sourceText)
        return {};
    // Qt's key names are read back into key sequences.
    if (qstrcmp(context, "QShortcut") == 0)
        return {};
    // A text said once already (a sentence put together of said parts) is not said again.
    if (looksPseudo(QString::fromUtf8(sourceText)))
        return {};
    QString english = m_english.translate(context, sourceText, disambiguation, n);
    if (english.isEmpty())
        english = QString::fromUtf8(sourceText);
    return pseudo(english);
}

QString PseudoTranslator::pseudo(const QString &english)
{
    // Tags, entities, placeholders, escaped and mnemonic ampersands pass as they are.
    static const QRegularExpression kept(QStringLiteral(R"(<[^>]*>|&[a-zA-Z#0-9]+;|&&|&.|%L?\d+|%L?n|[A-Za-z]+)"));
    QString out;
    qsizetype visible = 0; // what is read: all but the tags
    qsizetype at = 0;
    for (auto match = kept.globalMatch(english); match.hasNext();) {
        const QRegularExpressionMatch token = match.next();
        out.append(QStringView(english).mid(at, token.capturedStart() - at));
        const QStringView text = token.capturedView();
        out.append(text.front().isLetter() ? accentedWord(text) : text.toString());
        if (text.startsWith(u'<'))
            visible -= text.size();
        at = token.capturedEnd();
    }
    out.append(QStringView(english).mid(at));
    visible += english.size();
    if (visible == 0)
        return out;

    // 40 % more, as words, so that what wraps can still wrap; before closing tags at the end.
    static const QString filler = accentedWord(u"lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod "
                                               u"tempor incididunt ut labore et dolore magna aliqua");
    const qsizetype extra = qsizetype(std::ceil(visible * 0.4));
    QString padding = QStringLiteral(" ");
    while (padding.size() < extra + 1)
        padding += filler;
    padding.truncate(extra + 1);
    if (padding.endsWith(u' '))
        padding.back() = accented(u'x');
    qsizetype end = out.size();
    static const QRegularExpression closingTags(QStringLiteral(R"((</[^>]*>\s*)+$)"));
    if (const QRegularExpressionMatch tags = closingTags.match(out); tags.hasMatch())
        end = tags.capturedStart();
    out.insert(end, padding);
    return out;
}

bool PseudoTranslator::looksPseudo(QStringView text)
{
    for (const QChar c : text) {
        if (rare.contains(c))
            return true;
    }
    return false;
}

} // namespace tallowmark
