#pragma once

#include <QString>

namespace tallowmark {

// The display form of a context title, as the card header, the status lines and the dashboard show
// it: trimmed; a title that already holds a capital is kept as it is; otherwise one to four parts
// split at "-", "_" and blanks each get a capital first letter ("my_app" -> "My App"), and any other
// title is capitalised word by word. An empty or blank title comes back unchanged. Pure; any thread.
QString polishedContextTitle(const QString &title);

} // namespace tallowmark
