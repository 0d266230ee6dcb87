#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace tallowmark {

// A stored link handed to the browser: only an http or https address with a host. Stored links are
// outside input (an import fills them), and the desktop opener would run anything else it is given.
std::optional<QUrl> openableWebLink(const QString &stored);

} // namespace tallowmark
