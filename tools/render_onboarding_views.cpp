// Renders the onboarding window at each of its steps to PNG files, to be looked at.
//
//   scripts/with-virtual-display build/test/tools/render_onboarding_views OUTPUT_FOLDER
#include "OnboardingRenders.h"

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
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("onboarding-view-renders"));
    QDir().mkpath(out.path());
    return renderOnboardingViews(out) ? 0 : 1;
}
