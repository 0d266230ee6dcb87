#include "capture/LinuxBrowsers.h"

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

bool isSandboxed(const std::optional<QString> &desktopFilePath)
{
    return desktopFilePath
        && (desktopFilePath->contains(QLatin1String("/flatpak/exports/"))
            || desktopFilePath->contains(QLatin1String("/snapd/desktop/")));
}

} // namespace tallowmark::LinuxBrowsers
