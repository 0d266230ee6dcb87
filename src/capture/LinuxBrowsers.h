#pragma once

#include <QString>

#include <initializer_list>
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

// The browser's name when the identifier is one of the rows, compared exactly.
std::optional<QString> displayName(const std::optional<QString> &desktopId);

// Whether one of the words stands whole in the application's name, in any letter case: "Microsoft
// Edge" names a browser, "Hedgewars" or "Archive Manager" do not.
bool nameHasWord(const QString &appName, std::initializer_list<const char *> words);

// Installed by Flatpak or Snap (its desktop file comes from their exports): such a sandbox reaches
// the accessibility bus through a proxy that hides the browser's process.
bool isSandboxed(const std::optional<QString> &desktopFilePath);

} // namespace tallowmark::LinuxBrowsers
