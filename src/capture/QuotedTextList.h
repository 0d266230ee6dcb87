#pragma once

#include <QString>
#include <QStringList>

namespace tallowmark {

// ["a", "b \"c\""]: a list of texts as the debug log lines write it, quotes and backslashes escaped.
QString quotedTextList(const QStringList &texts);

} // namespace tallowmark
