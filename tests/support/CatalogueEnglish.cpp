#include "support/CatalogueEnglish.h"

#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>

namespace tallowmark {

namespace {

const QRegularExpression &placeholder()
{
    static const QRegularExpression pattern(QStringLiteral("%L?\\d+|%n"));
    return pattern;
}

// As a line shows it: one blank between words, without a mnemonic's "&" and a closing "…".
QString shown(QStringView text)
{
    QString line = text.toString().simplified();
    line.remove(QRegularExpression(QStringLiteral("&(?=\\w)")));
    while (line.endsWith(u'\u2026') || line.endsWith(QLatin1String("...")))
        line.chop(line.endsWith(u'\u2026') ? 1 : 3);
    return line.trimmed();
}

qsizetype wordCount(const QString &line)
{
    return line.split(u' ', Qt::SkipEmptyParts).size();
}

} // namespace

CatalogueEnglish::Text::Text(const QString &text)
{
    QStringList patterns;
    const QStringList parts = text.split(placeholder());
    for (const QString &part : parts) {
        patterns.append(QRegularExpression::escape(part));
        if (!part.trimmed().isEmpty())
            fixedParts.append(part.trimmed());
        fixedLetters += std::count_if(part.begin(), part.end(), [](QChar c) { return c.isLetter(); });
    }
    // "The %n images…" tells nothing by its "The": any shortened sentence would start it.
    const QString start = parts.first().trimmed();
    startsFixed = std::count_if(start.begin(), start.end(), [](QChar c) { return c.isLetter(); }) >= 6;
    whole = QRegularExpression(QStringLiteral("\\A") + patterns.join(QStringLiteral(".+")) + QStringLiteral("\\z"));
}

bool CatalogueEnglish::Text::shows(const QString &line, bool piece, bool shortened) const
{
    // The start of a text whose placeholder comes first is any text: only a whole line says it.
    const bool partial = shortened && startsFixed;
    const QRegularExpressionMatch match =
        whole.match(line, 0, partial ? QRegularExpression::PartialPreferFirstMatch : QRegularExpression::NormalMatch);
    if (match.hasMatch() || match.hasPartialMatch())
        return true;
    return piece && std::any_of(fixedParts.begin(), fixedParts.end(), [&](const QString &part) { return part.contains(line); });
}

CatalogueEnglish::CatalogueEnglish(const QString &catalogueFile)
{
    QFile file(catalogueFile);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QXmlStreamReader reader(&file);
    QString source;
    QStringList translations;
    bool numerus = false;
    const auto takeMessage = [&] {
        const QString english = shown(source);
        bool differs = !translations.isEmpty();
        for (const QString &german : translations) {
            m_german.append(Text(shown(german)));
            differs = differs && shown(german) != english;
        }
        if (!differs || !english.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2}"))))
            return;
        const Text text(english);
        // "%1 of %2" would be any line with "of" in it.
        if (text.fixedLetters >= 6 || !english.contains(placeholder()))
            m_english.append(text);
    };
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("message")) {
            source.clear();
            translations.clear();
            numerus = reader.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
        } else if (reader.isStartElement() && reader.name() == QLatin1String("source")) {
            source = reader.readElementText();
        } else if (reader.isStartElement()
                   && reader.name() == (numerus ? QLatin1String("numerusform") : QLatin1String("translation"))) {
            if (const QString text = reader.readElementText(); !text.isEmpty())
                translations.append(text);
        } else if (reader.isEndElement() && reader.name() == QLatin1String("message")) {
            takeMessage();
        }
    }
}

bool CatalogueEnglish::isEnglishLeft(QStringView text) const
{
    const QString line = shown(text);
    if (line.isEmpty())
        return false;
    const bool piece = wordCount(line) >= 3;
    const bool shortened = piece && text.trimmed().endsWith(u'\u2026');
    const auto showsAny = [&](const QList<Text> &texts) {
        return std::any_of(texts.begin(), texts.end(), [&](const Text &t) { return t.shows(line, piece, shortened); });
    };
    return showsAny(m_english) && !showsAny(m_german);
}

} // namespace tallowmark
