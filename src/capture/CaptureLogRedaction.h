#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace tallowmark {

// Log lines carry addresses without query strings, user info or fragments: those hold tokens,
// search terms and session ids. A path is shortened to "/…": it names documents, people and files.
namespace CaptureLogRedaction {

QString redactedURL(const QUrl &url);
// The text with every address in it ("scheme://...") redacted; the rest unchanged.
QString redactedText(const QString &text);
// The text, or "nil" for none, as log lines show a missing value.
QString orNil(const std::optional<QString> &text);

} // namespace CaptureLogRedaction

} // namespace tallowmark
