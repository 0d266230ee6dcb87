// Renders the view kit's views in their states to PNG files, so that a change can be looked at the
// way a designer would look at it.
//
//   scripts/with-virtual-display build/test/tools/render_views OUTPUT_FOLDER
//   LANGUAGE=de LANG=de_DE.UTF-8 scripts/with-virtual-display build/test/tools/render_views OUTPUT_FOLDER
//   scripts/with-virtual-display build/test/tools/render_views OUTPUT_FOLDER -reverse
//
// The quick cards first (CardRenders), then the dashboard's pages (DashboardRenders), the expanded
// card and the image previews (ExpandedRenders), the tray menu and the quit question (AppRenders).
#include "AppRenders.h"
#include "CardRenders.h"
#include "DashboardRenders.h"
#include "ExpandedRenders.h"

#include "core/Translations.h"
#include "views/ImageCache.h"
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
    const QStringList arguments = QApplication::arguments();
    const QDir out(arguments.size() > 1 ? arguments.at(1) : QStringLiteral("view-renders"));
    QDir().mkpath(out.path());
    ImageCache images;
    bool ok = renders::renderCardViews(images, out);
    ok = renders::renderDashboard(images, out) && ok;
    ok = renders::renderExpandedViews(images, out) && ok;
    ok = renders::renderAppViews(images, out) && ok;
    return ok ? 0 : 1;
}
