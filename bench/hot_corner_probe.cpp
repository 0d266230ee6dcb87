// The hot corner alone on the desktop's pointer and screens, started as launch starts it, then idle;
// bench/pointer_cost uses it when bench/idle_probe (the whole start-up path) is not built.

#include "overlay/HotCornerService.h"
#include "platform/Clock.h"
#include "platform/PointerAndScreens.h"
#include "platform/PointerMotionWatch.h"
#include "platform/UserDefaults.h"

#include <QApplication>

#include <cstdio>
#include <ctime>

using namespace tallowmark;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    HotCornerService hotCorner(UserDefaults::standard(), PointerAndScreens::shared(), PointerMotionWatch::shared(),
                               Clock::system());
    // When the corner fired, on the wall clock, for the script's latency figure.
    hotCorner.onTrigger = [](const HotCornerActivation &) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::printf("hot corner fired at %lld ns\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
    };
    hotCorner.startMonitoring();
    std::printf("hot_corner_probe ready\n");
    std::fflush(stdout);
    return app.exec();
}
