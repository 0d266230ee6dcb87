#include "capture/LinuxBrowsers.h"

#include <QRegularExpression>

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
    Row{"google-chrome-unstable", "Google Chrome Dev"},
    Row{"com.google.Chrome", "Google Chrome"},
    Row{"chromium", "Chromium"},
    Row{"chromium-browser", "Chromium"},
    Row{"chromium_chromium", "Chromium"},
    Row{"org.chromium.Chromium", "Chromium"},
    Row{"brave-browser", "Brave Browser"},
    Row{"brave-browser-beta", "Brave Browser Beta"},
    Row{"brave-browser-nightly", "Brave Browser Nightly"},
    Row{"com.brave.Browser", "Brave Browser"},
    Row{"microsoft-edge", "Microsoft Edge"},
    Row{"microsoft-edge-beta", "Microsoft Edge Beta"},
    Row{"microsoft-edge-dev", "Microsoft Edge Dev"},
    Row{"com.microsoft.Edge", "Microsoft Edge"},
    // Built on Chromium or Firefox, read through accessibility the same way.
    Row{"vivaldi-stable", "Vivaldi"},
    Row{"vivaldi", "Vivaldi"},
    Row{"vivaldi-snapshot", "Vivaldi Snapshot"},
    Row{"com.vivaldi.Vivaldi", "Vivaldi"},
    Row{"opera", "Opera"},
    Row{"opera-beta", "Opera beta"},
    Row{"opera-developer", "Opera developer"},
    Row{"com.opera.Opera", "Opera"},
    Row{"librewolf", "LibreWolf"},
    Row{"io.gitlab.librewolf-community", "LibreWolf"},
    Row{"floorp", "Floorp"},
    Row{"one.ablaze.floorp", "Floorp"},
    Row{"zen", "Zen Browser"},
    Row{"zen-browser", "Zen Browser"},
    Row{"app.zen_browser.zen", "Zen Browser"},
    Row{"zen-twilight", "Zen Twilight"},
    Row{"firefox-beta", "Firefox Beta"},
    Row{"firefox-nightly", "Firefox Nightly"},
    Row{"firefox-devedition", "Firefox Developer Edition"},
    Row{"org.mozilla.firefox.nightly", "Firefox Nightly"},
    // The desktops' own browsers and keyboard-driven ones, read through accessibility as well.
    Row{"org.gnome.Epiphany", "GNOME Web"},
    Row{"epiphany", "GNOME Web"},
    Row{"epiphany-browser", "GNOME Web"},
    Row{"org.kde.falkon", "Falkon"},
    Row{"falkon", "Falkon"},
    Row{"org.qutebrowser.qutebrowser", "qutebrowser"},
    Row{"qutebrowser", "qutebrowser"},
    Row{"torbrowser", "Tor Browser"},
    Row{"start-tor-browser", "Tor Browser"},
    Row{"tor browser", "Tor Browser"},
    // Tor Browser as torbrowser-launcher starts it (its desktop entry claims the window's class).
    Row{"org.torproject.torbrowser-launcher", "Tor Browser"},
};

// The names the browsers' makers give them on the Mac and in their Linux desktop entries, beside
// the rows' own names.
constexpr std::array knownNames{
    "Safari", "Safari Technology Preview",
    "Google Chrome Dev", "Google Chrome Canary", "Google Chrome (beta)",
    "Google Chrome (unstable)", "Chrome", "Chromium Web Browser",
    "Arc", "Brave", "Brave Web Browser", "Brave Browser Beta", "Brave Browser Nightly",
    "Microsoft Edge Dev", "Microsoft Edge Canary", "Microsoft Edge (beta)", "Microsoft Edge (dev)",
    "Mozilla Firefox", "Firefox Web Browser", "Firefox Developer Edition", "Firefox Nightly", "Firefox Beta",
    // GNOME Web's desktop entry is called "Web"; earlier releases "Epiphany" or "Epiphany Web Browser".
    "Web", "Epiphany", "Epiphany Web Browser", "Falkon", "Vivaldi Snapshot", "Zen Twilight",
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
    const QString appPart = snapAppPart(*desktopId);
    for (const Row &row : browserRows) {
        if (*desktopId == QLatin1String(row.desktopId) || appPart == QLatin1String(row.desktopId))
            return QString::fromLatin1(row.displayName);
    }
    return std::nullopt;
}

bool isKnownBrowserName(const QString &appName)
{
    const QString name = appName.trimmed();
    const auto sameName = [&](const char *known) { return name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0; };
    return std::any_of(knownNames.begin(), knownNames.end(), sameName)
        || std::any_of(browserRows.begin(), browserRows.end(), [&](const Row &row) { return sameName(row.displayName); });
}

QString snapAppPart(const QString &desktopId)
{
    // Snap names and app names are letters, digits and hyphens; Flatpak ids have dots.
    static const QRegularExpression snapId(QStringLiteral("^[a-z0-9-]+_([A-Za-z0-9-]+)$"));
    const QRegularExpressionMatch match = snapId.match(desktopId);
    return match.hasMatch() ? match.captured(1) : desktopId;
}

bool isSandboxed(const std::optional<QString> &desktopFilePath)
{
    return desktopFilePath
        && (desktopFilePath->contains(QLatin1String("/flatpak/exports/"))
            || desktopFilePath->contains(QLatin1String("/snapd/desktop/")));
}

} // namespace tallowmark::LinuxBrowsers
