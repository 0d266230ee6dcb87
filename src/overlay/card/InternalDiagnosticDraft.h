#pragma once

#include <QString>

namespace tallowmark {

// Text that looks like this program's own log lines (pasted back by accident): a line that starts as
// ours does, frames as ours are written, or two of the words our lines carry.
bool isInternalDiagnosticDraft(const QString &text);

} // namespace tallowmark
