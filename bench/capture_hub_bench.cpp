// The main-thread cost of the capture hub on a real desktop: one refresh (frontmost app, window,
// resolution, publishing) and one trigger capture, with an editor window of another program in
// front. Needs a display with a window manager:
//   scripts/with-virtual-display <build>/bench/capture_hub_bench
// Each benchmark repeats one call 300 times and reports the median and the 90th percentile.
#include "BenchSupport.h"

#include "capture/ActiveAppService.h"
#include "capture/AppExclusionService.h"
#include "capture/AppIconService.h"
#include "capture/BrowserAutomationPermissionService.h"
#include "capture/BrowserContextService.h"
#include "capture/PermissionService.h"
#include "capture/ProjectContextResolver.h"
#include "capture/WebsiteIconService.h"
#include "capture/WindowTitleService.h"
#include "capture/WorkspaceFileManagerLocator.h"
#include "platform/BrowserAccessibility.h"
#include "platform/Clock.h"
#include "platform/FileManager.h"
#include "platform/HttpClient.h"
#include "platform/UserDefaults.h"
#include "platform/linux/UnavailableSystemSettingsOpener.h"
#include "platform/linux/X11AccessibilityTrust.h"
#include "platform/linux/X11WindowList.h"
#include "platform/linux/X11Workspace.h"
#include "support/X11TestClient.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace tallowmark;

namespace {

ActiveAppService *service = nullptr;

double percentile(const std::vector<double> &values, double fraction)
{
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    return sorted.empty() ? 0.0 : sorted[std::min(sorted.size() - 1, size_t(fraction * double(sorted.size())))];
}

// Starting runs one refresh at once: what the one-second timer runs, plus a timer made and dropped.
void BM_Refresh(benchmark::State &state)
{
    for (auto _ : state) {
        service->stopMonitoring();
        service->startMonitoring();
    }
}

void BM_TriggerCapture(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(service->captureContextForTrigger(OverlayTriggerSource::hotCorner));
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, home.filePath(QString::fromLatin1(variable)).toUtf8());
    QApplication app(argc, argv);
    bench::QuietLog quiet;
    SystemLog::setShared(&quiet);
    benchmark::Initialize(&argc, argv);

    X11Workspace workspace;
    X11TestClient client;
    if (!workspace.isAvailable() || !client.isValid()) {
        std::fprintf(stderr, "needs an X display with a window manager: run inside scripts/with-virtual-display\n");
        return 1;
    }
    const quint32 editor = client.createWindow(
        {QStringLiteral("main.cpp - my-app - Visual Studio Code"), QStringLiteral("code"), QStringLiteral("Code"), {}, false});
    if (!client.activate(editor)) {
        std::fprintf(stderr, "the window manager did not bring the editor window to the front\n");
        return 1;
    }

    X11WindowList windowList;
    X11AccessibilityTrust trust;
    UnavailableSystemSettingsOpener opener;
    FileManager fileManager(home.filePath(QStringLiteral("data")));
    WebsiteIconService websiteIcons(fileManager, HttpClient::shared());
    AppIconService appIcons(fileManager, workspace, websiteIcons);
    PermissionService permissions(UserDefaults::standard(), trust, opener);
    WindowTitleService windowTitles(permissions, windowList, Clock::system());
    ProjectContextResolver projects;
    BrowserAutomationPermissionService browserPermission(UserDefaults::standard(), workspace, BrowserAccessibility::shared());
    BrowserContextService browserTabs(browserPermission, websiteIcons, BrowserAccessibility::shared(), windowList,
                                      Clock::system());
    AppExclusionService exclusion;
    WorkspaceFileManagerLocator fileManagerLocator(workspace);
    ActiveAppService hub(ActiveAppService::Collaborators{appIcons, permissions, windowTitles, projects, browserTabs,
                                                        exclusion, workspace, fileManagerLocator, Clock::system()});
    hub.setRefreshInterval(std::chrono::hours(1));
    hub.startMonitoring(); // one refresh at once; the timer stays quiet
    if (hub.currentContext().contextKey != QLatin1String("project:my-app")) {
        std::fprintf(stderr, "the editor window was not read: %s\n", qPrintable(hub.currentContext().contextKey));
        return 1;
    }
    service = &hub;

    for (auto *benchmark : {benchmark::RegisterBenchmark("BM_Refresh", BM_Refresh),
                            benchmark::RegisterBenchmark("BM_TriggerCapture", BM_TriggerCapture)}) {
        benchmark->Unit(benchmark::kMicrosecond)
            ->Iterations(1)
            ->Repetitions(300)
            ->ComputeStatistics("p90", [](const std::vector<double> &v) { return percentile(v, 0.9); })
            ->ReportAggregatesOnly(true);
    }
    bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    SystemLog::setShared(nullptr);
    return 0;
}
