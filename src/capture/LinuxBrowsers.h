#pragma once

#include <QString>

#include <optional>
#include <span>

namespace tallowmark::LinuxBrowsers {

struct Row {
    const char *desktopId;
    const char *displayName;
};

// The browsers of the macOS tables as Linux desktop ids (packages, Flatpak, Snap), each with the
// name its makers give it.
std::span<const Row> rows();

// The browser's name when the identifier, or the app part of a Snap's identifier, is one of the rows,
// compared exactly.
std::optional<QString> displayName(const std::optional<QString> &desktopId);

// Whether the application's whole name, in any letter case, is one its makers give a browser
// ("Microsoft Edge", "Firefox Web Browser"); a name that only holds such a word ("Edge Detector",
// "Archive Manager") is none.
bool isKnownBrowserName(const QString &appName);

// The app part of a Snap's desktop id ("<snap>_<app>", as "vivaldi_vivaldi-stable"), read as the ids
// of other packages are; any other id as it stands.
QString snapAppPart(const QString &desktopId);

// Installed by Flatpak or Snap (its desktop file comes from their exports): such a sandbox reaches
// the accessibility bus through a proxy that hides the browser's process.
bool isSandboxed(const std::optional<QString> &desktopFilePath);

} // namespace tallowmark::LinuxBrowsers
