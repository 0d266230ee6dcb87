#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <string>

namespace tallowmark::SearchPieces {

// The full-text index knows runs of three characters: a shorter piece of a query narrows nothing.
inline constexpr qsizetype shortestPiece = 3;

// The index holds an item's texts with these characters written as their lower case, which its own
// case folding does not give: the one character whose lower case is two.
QString indexedForm(const QString &text);
// The same rewriting as an SQL expression over `expression`, for the triggers that fill the index.
std::string indexedFormSql(const std::string &expression);

// The parts of a lower-cased query that the index can look for: the runs between blanks (the texts a
// row's match joins are joined with one) and between `unsafe` characters, of at least shortestPiece
// characters. An item whose joined texts hold the query holds each piece within one of its texts.
QStringList ofLowerCasedQuery(const QString &lowerCased, const QSet<char32_t> &unsafe);
// The literal parts of a LIKE pattern, between its wildcards "%" and "_", in the index's form: a value
// the pattern matches holds each of them.
QStringList ofLikePattern(const QString &pattern);

// The index's query for the rows that hold `piece`: every run of three of its characters.
QString trigramQuery(const QString &piece);

} // namespace tallowmark::SearchPieces
