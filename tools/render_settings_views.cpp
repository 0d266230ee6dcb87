// Renders the settings subsystem's views in their states to PNG files, to be looked at.
//
//   scripts/with-virtual-display build/test/tools/render_settings_views OUTPUT_FOLDER
#include "SettingsRenders.h"

#include "core/Translations.h"
#include "views/ViewEnvironment.h"

#include <QApplication>
#include <QDir>

using namespace tallowmark;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The language of the environment (LANGUAGE=de LANG=de_DE.UTF-8), as the program takes it.
    Translations::install();
    ViewEnvironment::setMotionEnabled(false);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("settings-view-renders"));
    QDir().mkpath(out.path());
    return renderSettingsViews(out) ? 0 : 1;
}
