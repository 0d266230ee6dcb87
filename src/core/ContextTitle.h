#pragma once

#include <QString>

namespace tallowmark {

// The display form of a context title, as the card header, the status lines and the dashboard show
// it: trimmed; a title that already carries a capital is kept as it is; otherwise its parts between
// "-", "_" and blanks each start with a capital ("my_app" -> "My App"). Pure; any thread.
QString polishedContextTitle(const QString &title);

} // namespace tallowmark
