#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace tallowmark {

// Reading and writing the key files of the desktop (.desktop entries, mimeapps.list).
namespace DesktopKeyFile {

// The keys of one group, values as written (escapes kept); the first of a repeated key wins.
// Empty when the file cannot be read or has no such group.
QHash<QString, QString> readGroup(const QString &path, const QString &group);

// A string value with its escapes (\s \n \t \r \\) undone, and the reverse for writing.
QString unescapedValue(const QString &value);
QString escapedValue(const QString &text);

// One argument of an Exec value, quoted so that nothing in it (blanks, quotes, "$", "%") is read
// as anything but itself. Before the string escapes of escapedValue().
QString quotedExecArgument(const QString &argument);
// The program an Exec value starts (its first argument, quotes and escapes undone); nothing for
// an empty value or an open quote.
std::optional<QString> execProgram(const QString &execValue);

} // namespace DesktopKeyFile

} // namespace tallowmark
