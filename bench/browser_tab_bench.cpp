// One read of the frontmost browser's active tab, with Chromium and Firefox ESR both running on
// local pages. Needs a display, a session bus with the accessibility service and both browsers:
//   dbus-run-session -- scripts/with-virtual-display <build>/bench/browser_tab_bench
// Each read benchmark repeats one read 300 times and reports the median and the 90th percentile; the
// card benchmarks count how many of 30 cards a second apart took the page's context.
#include "BenchSupport.h"

#include "capture/BrowserAutomationPermissionService.h"
#include "capture/BrowserContextService.h"
#include "capture/WebsiteIconService.h"
#include "platform/FileManager.h"
#include "platform/HttpClient.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "platform/linux/AtSpiBrowserAccessibility.h"
#include "platform/linux/X11WindowList.h"
#include "support/LocalHttpServer.h"
#include "support/RealBrowser.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace tallowmark;

namespace {

struct Browsers {
    LocalHttpServer server;
    std::unique_ptr<RealBrowser> chromium;
    std::unique_ptr<RealBrowser> firefox;
    quint32 chromiumWindow = 0;
    quint32 firefoxWindow = 0;
};

Browsers *browsers = nullptr;
BrowserContextService *reader = nullptr;

ActiveAppContext frontmostBrowser()
{
    const auto application = Workspace::shared().frontmostApplication();
    ActiveAppContext app;
    if (!application)
        return app;
    app.appName = application->localizedName;
    app.bundleIdentifier = application->bundleIdentifier;
    app.processIdentifier = application->processIdentifier;
    return app;
}

// Brings the browser to the front and reads until its page has been built (Chromium builds it
// only once asked).
bool bringToFront(quint32 window)
{
    if (!RealBrowser::activate(window))
        return false;
    return QTest::qWaitFor([] { return reader->activeTabContext(frontmostBrowser()).has_value(); }, 15000);
}

double percentile(const std::vector<double> &values, double fraction)
{
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    return sorted.empty() ? 0.0 : sorted[std::min(sorted.size() - 1, size_t(fraction * double(sorted.size())))];
}

void readActiveTab(benchmark::State &state, const RealBrowser &browser, quint32 window)
{
    // Each repetition is one read; the browser is brought to the front before the first.
    if (frontmostBrowser().processIdentifier != browser.pid() && !bringToFront(window)) {
        state.SkipWithError("the browser's tab could not be read");
        return;
    }
    const ActiveAppContext app = frontmostBrowser();
    for (auto _ : state) {
        // Not const: Google Benchmark 1.9 (Debian 13) deprecates keeping a const value.
        auto tab = reader->activeTabContext(app);
        if (!tab) {
            state.SkipWithError("a read failed");
            return;
        }
        benchmark::DoNotOptimize(tab);
    }
}

// Cards a second apart over the same page, as a user opens them while working: how many take the
// page's context. On a loaded machine a read now and then comes later than the trigger waits; such a
// read should cost its own card, not the cards after it.
void cardsASecondApart(benchmark::State &state, const RealBrowser &browser, quint32 window)
{
    if (frontmostBrowser().processIdentifier != browser.pid() && !bringToFront(window)) {
        state.SkipWithError("the browser's tab could not be read");
        return;
    }
    const ActiveAppContext app = frontmostBrowser();
    constexpr int cards = 30;
    int pages = 0;
    for (auto _ : state) {
        pages = 0;
        for (int card = 0; card < cards; ++card) {
            QTest::qWait(1000);
            if (reader->activeTabContext(app))
                ++pages;
        }
    }
    state.counters["cards"] = cards;
    state.counters["on_the_page"] = pages;
}

void BM_CardsASecondApart_Chromium(benchmark::State &state)
{
    cardsASecondApart(state, *browsers->chromium, browsers->chromiumWindow);
}

void BM_CardsASecondApart_Firefox(benchmark::State &state)
{
    cardsASecondApart(state, *browsers->firefox, browsers->firefoxWindow);
}

void BM_ReadActiveTab_Chromium(benchmark::State &state)
{
    readActiveTab(state, *browsers->chromium, browsers->chromiumWindow);
}

void BM_ReadActiveTab_Firefox(benchmark::State &state)
{
    readActiveTab(state, *browsers->firefox, browsers->firefoxWindow);
}

void registerReads()
{
    for (auto *benchmark : {benchmark::RegisterBenchmark("BM_ReadActiveTab/Chromium", BM_ReadActiveTab_Chromium),
                            benchmark::RegisterBenchmark("BM_ReadActiveTab/Firefox", BM_ReadActiveTab_Firefox)}) {
        benchmark->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(300)
            ->ComputeStatistics("p90", [](const std::vector<double> &v) { return percentile(v, 0.9); })
            ->ReportAggregatesOnly(true);
    }
    for (auto *benchmark : {benchmark::RegisterBenchmark("BM_CardsASecondApart/Chromium", BM_CardsASecondApart_Chromium),
                            benchmark::RegisterBenchmark("BM_CardsASecondApart/Firefox", BM_CardsASecondApart_Firefox)})
        benchmark->Unit(benchmark::kSecond)->Iterations(1);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, home.filePath(QString::fromLatin1(variable)).toUtf8());
    QGuiApplication app(argc, argv);
    bench::QuietLog quiet;
    SystemLog::setShared(&quiet);
    benchmark::Initialize(&argc, argv);

    AtSpiBrowserAccessibility accessibility(QDBusConnection::sessionBus());
    // Browsers started after the switch is on describe their windows from the start.
    if (!accessibility.setSwitchOn(true)) {
        std::fprintf(stderr, "no accessibility service on the session bus: run inside dbus-run-session\n");
        return 1;
    }
    Browsers running;
    browsers = &running;
    for (const auto &[path, title] : {std::pair{"/one.html", "Page One"}, std::pair{"/two.html", "Page Two"}}) {
        running.server.setResponse(QString::fromLatin1(path),
                                   LocalHttpServer::Response::withBody(
                                       "text/html; charset=utf-8",
                                       QByteArray("<!doctype html><title>") + title + "</title><h1>" + title + "</h1>"));
    }
    const QStringList pages{running.server.url(QStringLiteral("/one.html")).toString(),
                            running.server.url(QStringLiteral("/two.html")).toString()};
    running.chromium = std::make_unique<RealBrowser>(RealBrowser::Kind::chromium, pages);
    running.firefox = std::make_unique<RealBrowser>(RealBrowser::Kind::firefox, pages);
    running.chromiumWindow = running.chromium->waitForWindow(QStringLiteral("Page One"), 60000);
    running.firefoxWindow = running.firefox->waitForWindow(QStringLiteral("Page One"), 60000);
    if (!running.chromiumWindow || !running.firefoxWindow) {
        std::fprintf(stderr, "the browsers showed no window: run on a display (scripts/with-virtual-display)\n");
        return 1;
    }
    // Running browsers, not starting ones: their start-up work settles first.
    QTest::qWait(5000);

    FileManager fileManager(home.filePath(QStringLiteral("data")));
    WebsiteIconService icons(fileManager, HttpClient::shared());
    BrowserAutomationPermissionService permission(UserDefaults::standard(), Workspace::shared(), accessibility);
    X11WindowList windows;
    BrowserContextService service(permission, icons, accessibility, windows, Clock::system());
    reader = &service;

    registerReads();
    bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    SystemLog::setShared(nullptr);
    return 0;
}
