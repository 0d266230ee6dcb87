#include "store/SearchPieces.h"

#include <functional>
#include <utility>

namespace tallowmark::SearchPieces {

namespace {

// Capital I with dot above: Unicode's lower case is "i" followed by a combining dot above.
constexpr char32_t capitalIWithDot = 0x0130;
const QString capitalIWithDotLowered = QStringLiteral("i\u0307");

// A query of the index names no more runs than this: taken across a long piece, they narrow as well.
constexpr std::size_t mostTrigrams = 16;

QStringList runsBetween(const QString &text, const std::function<bool(char32_t)> &breaks)
{
    QStringList runs;
    std::u32string run;
    const auto close = [&] {
        if (qsizetype(run.size()) >= shortestPiece)
            runs.append(QString::fromStdU32String(run));
        run.clear();
    };
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar unit = text.at(at);
        char32_t character = unit.unicode();
        if (unit.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
            character = QChar::surrogateToUcs4(unit, text.at(++at));
        // A half of a pair is no character the index holds; the index's query language ends a
        // string at a null character.
        if (QChar::isSurrogate(character) || character == 0 || breaks(character))
            close();
        else
            run.push_back(character);
    }
    close();
    return runs;
}

} // namespace

QString indexedForm(const QString &text)
{
    QString form = text;
    return form.replace(QString::fromUcs4(&capitalIWithDot, 1), capitalIWithDotLowered);
}

std::string indexedFormSql(const std::string &expression)
{
    return "replace(" + expression + ", '" + QString::fromUcs4(&capitalIWithDot, 1).toStdString() + "', '"
        + capitalIWithDotLowered.toStdString() + "')";
}

QStringList ofLowerCasedQuery(const QString &lowerCased, const QSet<char32_t> &unsafe)
{
    return runsBetween(lowerCased, [&](char32_t character) { return character == U' ' || unsafe.contains(character); });
}

QStringList ofLikePattern(const QString &pattern)
{
    return runsBetween(indexedForm(pattern), [](char32_t character) { return character == U'%' || character == U'_'; });
}

QString trigramQuery(const QString &piece)
{
    const std::u32string characters = piece.toStdU32String();
    QStringList trigrams;
    QSet<QString> seen;
    for (std::size_t start = 0; start + shortestPiece <= characters.size(); ++start) {
        QString trigram = QString::fromStdU32String(characters.substr(start, shortestPiece));
        if (seen.contains(trigram))
            continue;
        seen.insert(trigram);
        // A string of the index's query language: quoted, its quotes doubled.
        trigrams.append(QLatin1Char('"') + trigram.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'));
    }
    if (std::size_t(trigrams.size()) > mostTrigrams) {
        QStringList spread;
        for (std::size_t taken = 0; taken < mostTrigrams; ++taken)
            spread.append(trigrams.at(qsizetype(taken * std::size_t(trigrams.size() - 1) / (mostTrigrams - 1))));
        trigrams = std::move(spread);
    }
    return trigrams.join(QStringLiteral(" AND "));
}

} // namespace tallowmark::SearchPieces
