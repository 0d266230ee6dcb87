#pragma once

#include <QString>

#include <optional>

namespace tallowmark {

// The automation scripts sent to browsers, built so that no text from outside can change them.
namespace BrowserScriptSource {

// A string literal of the script language: backslashes doubled, then double quotes escaped.
QString quoted(const QString &text);

// "application id" + the quoted identifier when there is one, else "application" + the quoted name.
QString address(const std::optional<QString> &bundleIdentifier, const QString &applicationName);

// Asks the browser for its front window's active tab: URL, a line feed, then the title.
QString activeTabScript(const QString &address, bool usesSafariScript);

} // namespace BrowserScriptSource

} // namespace tallowmark
