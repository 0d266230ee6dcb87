#include "capture/BrowserScriptSource.h"

namespace tallowmark::BrowserScriptSource {

QString quoted(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString address(const std::optional<QString> &bundleIdentifier, const QString &applicationName)
{
    // The identifier is the frontmost program's own claim about itself, so it is escaped like a name.
    if (bundleIdentifier)
        return QStringLiteral("application id ") + quoted(*bundleIdentifier);
    return QStringLiteral("application ") + quoted(applicationName);
}

QString activeTabScript(const QString &address, bool usesSafariScript)
{
    static const QString safariBody = QStringLiteral(
        "\n"
        "    if not (exists front window) then return \"\"\n"
        "    set tabURL to URL of current tab of front window\n"
        "    set tabTitle to name of current tab of front window\n"
        "    return tabURL & linefeed & tabTitle\n"
        "end tell");
    static const QString chromiumBody = QStringLiteral(
        "\n"
        "    if not (exists front window) then return \"\"\n"
        "    set activeTab to active tab of front window\n"
        "    set tabURL to URL of activeTab\n"
        "    set tabTitle to title of activeTab\n"
        "    return tabURL & linefeed & tabTitle\n"
        "end tell");
    return QStringLiteral("tell ") + address + (usesSafariScript ? safariBody : chromiumBody);
}

} // namespace tallowmark::BrowserScriptSource
