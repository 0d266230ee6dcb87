#pragma once

#include <QProcess>
#include <QStringList>

namespace tallowmark {

// Drives the test display as a user would: xdotool with the given arguments; true when it succeeded.
inline bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

} // namespace tallowmark
