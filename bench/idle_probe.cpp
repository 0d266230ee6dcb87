// The program's start-up path without its windows: capture, the onboarding state, the store, the
// hot corner, the global shortcut and the status item, started as launch starts them, then idle.
// Run by bench/idle_cost, which measures what it costs while nobody touches the desktop and how soon
// the corner fires once the pointer comes.

#include "app/AppServices.h"
#include "app/MenuBarController.h"
#include "overlay/GlobalShortcutService.h"
#include "overlay/HotCornerService.h"
#include "overlay/OnboardingStateService.h"
#include "platform/HotKeyCenter.h"
#include "platform/InfoDictionary.h"
#include "platform/PointerAndScreens.h"
#include "platform/PointerMotionWatch.h"
#include "platform/UserDefaults.h"
#include "store/TallowMarkDefaultsMigration.h"
#include "store/TallowMarkReleaseConfiguration.h"

#include <QApplication>

#include <cstdio>
#include <ctime>

using namespace tallowmark;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);

    UserDefaults &defaults = UserDefaults::standard();
    TallowMarkDefaultsMigration::migrateLegacyAppDomainIfNeeded(defaults);
    AppServices services; // capture, the store and its repositories, the transfers
    const InfoDictionary &info = InfoDictionary::main();
    OnboardingStateService onboarding(defaults, info.bundleIdentifier(),
                                      TallowMarkReleaseConfiguration::resolvedShortVersion(), info.bundlePath());
    HotCornerService hotCorner(defaults, PointerAndScreens::shared(), PointerMotionWatch::shared(), services.clock);
    GlobalShortcutService shortcut(defaults, HotKeyCenter::shared());
    MenuBarController menuBar(shortcut, {{}, {}, {}, {}, [] { QCoreApplication::quit(); }, {}});
    // When the corner fired, on the wall clock, for the script's latency figure.
    hotCorner.onTrigger = [](const HotCornerActivation &) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::printf("hot corner fired at %lld ns\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
    };

    services.activeApp.startMonitoring();
    hotCorner.startMonitoring();
    shortcut.start();
    std::printf("idle_probe ready: %s\n", qPrintable(shortcut.registrationStatusText()));
    std::fflush(stdout);
    return app.exec();
}
