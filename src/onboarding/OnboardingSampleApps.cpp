#include "onboarding/OnboardingSampleApps.h"

#include "platform/Workspace.h"
#include "views/PlatformTexts.h"

namespace tallowmark::OnboardingSampleApps {

OnboardingSampleApp figma()
{
    return {QStringLiteral("Figma"), QStringLiteral("com.figma.Desktop"), {QStringLiteral("figma-linux")}};
}

OnboardingSampleApp cursor()
{
    return {QStringLiteral("Cursor"), QStringLiteral("com.todesktop.230313mzl4w4u92"),
            {QStringLiteral("cursor"), QStringLiteral("co.anysphere.cursor")}};
}

OnboardingSampleApp browser()
{
    return {PlatformTexts::text(u"Safari"), QStringLiteral("com.apple.Safari"),
            {QStringLiteral("firefox"), QStringLiteral("firefox-esr"), QStringLiteral("org.mozilla.firefox")}};
}

OnboardingSampleApp visualStudioCode()
{
    return {QStringLiteral("Visual Studio Code"), QStringLiteral("com.microsoft.VSCode"),
            {QStringLiteral("code"), QStringLiteral("com.visualstudio.code"), QStringLiteral("code-oss")}};
}

std::optional<QImage> installedIcon(Workspace &workspace, const OnboardingSampleApp &app)
{
    QStringList identifiers{app.bundleIdentifier};
    identifiers += app.linuxIdentifiers;
    for (const QString &identifier : identifiers) {
        const std::optional<QString> location = workspace.urlForApplication(identifier);
        if (!location)
            continue;
        QImage icon = workspace.iconForFile(*location);
        if (!icon.isNull())
            return icon;
    }
    return std::nullopt;
}

} // namespace tallowmark::OnboardingSampleApps
