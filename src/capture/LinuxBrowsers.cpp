#include "capture/LinuxBrowsers.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>

namespace tallowmark::LinuxBrowsers {

namespace {

constexpr std::array browserRows{
    Row{"firefox", "Firefox"},
    Row{"firefox-esr", "Firefox ESR"},
    Row{"firefox_firefox", "Firefox"},
    Row{"org.mozilla.firefox", "Firefox"},
    Row{"google-chrome", "Google Chrome"},
    Row{"google-chrome-beta", "Google Chrome Beta"},
    Row{"chromium", "Chromium"},
    Row{"chromium-browser", "Chromium"},
    Row{"chromium_chromium", "Chromium"},
    Row{"org.chromium.Chromium", "Chromium"},
    Row{"brave-browser", "Brave Browser"},
    Row{"microsoft-edge", "Microsoft Edge"},
    Row{"microsoft-edge-beta", "Microsoft Edge Beta"},
    Row{"com.microsoft.Edge", "Microsoft Edge"},
    // Built on Chromium or Firefox, read through accessibility the same way.
    Row{"vivaldi-stable", "Vivaldi"},
    Row{"vivaldi", "Vivaldi"},
    Row{"com.vivaldi.Vivaldi", "Vivaldi"},
    Row{"opera", "Opera"},
    Row{"com.opera.Opera", "Opera"},
    Row{"librewolf", "LibreWolf"},
    Row{"io.gitlab.librewolf-community", "LibreWolf"},
    Row{"floorp", "Floorp"},
    Row{"one.ablaze.floorp", "Floorp"},
    Row{"zen", "Zen Browser"},
    Row{"zen-browser", "Zen Browser"},
    Row{"app.zen_browser.zen", "Zen Browser"},
    Row{"torbrowser", "Tor Browser"},
    Row{"start-tor-browser", "Tor Browser"},
    Row{"tor browser", "Tor Browser"},
};

} // namespace

std::span<const Row> rows()
{
    return browserRows;
}

std::optional<QString> displayName(const std::optional<QString> &desktopId)
{
    if (!desktopId)
        return std::nullopt;
    for (const Row &row : browserRows) {
        if (*desktopId == QLatin1String(row.desktopId))
            return QString::fromLatin1(row.displayName);
    }
    return std::nullopt;
}

bool nameHasWord(const QString &appName, std::initializer_list<const char *> words)
{
    static const QRegularExpression nonWord(QStringLiteral("[^\\p{L}\\p{N}]+"));
    const QStringList nameWords = appName.toLower().split(nonWord, Qt::SkipEmptyParts);
    return std::any_of(words.begin(), words.end(),
                       [&](const char *word) { return nameWords.contains(QLatin1String(word)); });
}

bool isSandboxed(const std::optional<QString> &desktopFilePath)
{
    return desktopFilePath
        && (desktopFilePath->contains(QLatin1String("/flatpak/exports/"))
            || desktopFilePath->contains(QLatin1String("/snapd/desktop/")));
}

} // namespace tallowmark::LinuxBrowsers
