#pragma once

#include <QString>
#include <QtGlobal>

namespace tallowmark {

// Qt's own messages on their way out, less those that tell of nothing wrong with the program.
namespace QtMessageFilter {

// Whether Qt's message of this type and logging category is dropped.
bool drops(QtMsgType type, const char *category, const QString &message);

// Passes Qt's messages, less those dropped, to the handler in place before (Qt's own by default).
// Once per process, before the application object is made.
void install();

} // namespace QtMessageFilter

} // namespace tallowmark
