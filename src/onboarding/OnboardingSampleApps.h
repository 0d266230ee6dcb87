#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

namespace tallowmark {

class Workspace;

// A well-known application the welcome page shows: its name (also the fallback of its icon), its
// identifier on the Mac and the desktop-file ids the same program carries here.
struct OnboardingSampleApp {
    QString title;
    QString bundleIdentifier;
    QStringList linuxIdentifiers;

    // The key of the app's icon among the loaded ones.
    QString cacheKey() const { return QStringLiteral("app-") + bundleIdentifier; }
};

namespace OnboardingSampleApps {

OnboardingSampleApp figma();
OnboardingSampleApp cursor();
// A browser the desktop has; the design's sample browser has no build for it.
OnboardingSampleApp browser();
OnboardingSampleApp visualStudioCode();

// The installed application's icon, looked up by each of its identifiers in turn; nothing when
// none is installed or it shows no icon.
std::optional<QImage> installedIcon(Workspace &workspace, const OnboardingSampleApp &app);

} // namespace OnboardingSampleApps

} // namespace tallowmark
