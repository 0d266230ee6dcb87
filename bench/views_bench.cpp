// The quick card's first build and an apply of a changed list, as the card's first show and every
// later reload pay them. The card holds 20 rows (the controller's cap), for each tab.
//
//   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALLOWMARK_BUILD_BENCH=ON
//   cmake --build build/release --target views_bench
//   QT_QPA_PLATFORM=offscreen build/release/bench/views_bench
#include "BenchSupport.h"
#include "QuickCardSamples.h"

#include "views/ImageCache.h"
#include "views/ViewEnvironment.h"

#include <QApplication>
#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace tallowmark;

namespace {

constexpr int rowsPerTab = 20;

struct World {
    QTemporaryDir files;
    ImageCache images;
    QList<QuickCardView::Props> cards; // one per tab

    World()
    {
        const ResolvedContext context = samples::projectContext(QStringLiteral("tallowmark-linux"));
        for (const QuickCardTab tab : allQuickCardTabs) {
            QuickCardView::Props props = samples::card(context, tab);
            switch (tab) {
            case QuickCardTab::notes: props.recentItems = samples::notes(rowsPerTab); break;
            case QuickCardTab::links: props.recentItems = samples::links(rowsPerTab); break;
            case QuickCardTab::tasks: props.recentItems = samples::tasks(rowsPerTab); break;
            case QuickCardTab::media:
                props.recentItems = samples::media(rowsPerTab, QDir(files.path()), props.mediaAttachmentsByNoteID);
                break;
            }
            props.cardSize = QSize(416, samples::cardHeight(tab, rowsPerTab, false));
            cards.append(props);
        }
    }
};

World *world = nullptr;

// Lays the card out as its first show does.
void layOut(QuickCardView &card)
{
    card.ensurePolished();
    for (QLayout *layout : card.findChildren<QLayout *>())
        layout->activate();
}

void firstBuild(benchmark::State &state)
{
    const QuickCardView::Props &props = world->cards[state.range(0)];
    for (auto _ : state) {
        auto card = std::make_unique<QuickCardView>(world->images, props, QuickCardView::Callbacks{});
        layOut(*card);
        benchmark::DoNotOptimize(card.get());
        state.PauseTiming();
        card.reset();
        state.ResumeTiming();
    }
}

void firstBuildAndPaint(benchmark::State &state)
{
    const QuickCardView::Props &props = world->cards[state.range(0)];
    QImage target(props.cardSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto card = std::make_unique<QuickCardView>(world->images, props, QuickCardView::Callbacks{});
        layOut(*card);
        target.fill(Qt::transparent);
        card->render(&target);
        state.PauseTiming();
        card.reset();
        state.ResumeTiming();
    }
}

// A reload after a save: one new item on top, the others moved down, the oldest gone.
void applyChangedList(benchmark::State &state)
{
    QuickCardView::Props before = world->cards[state.range(0)];
    QuickCardView::Props after = before;
    NoteRecord added = after.recentItems.first();
    added.id = QStringLiteral("just-saved");
    added.content = QStringLiteral("Just saved");
    after.recentItems.prepend(added);
    after.recentItems.removeLast();
    after.saveStatusMessage = QStringLiteral("Saved");

    QuickCardView card(world->images, before, {});
    layOut(card);
    bool flip = false;
    for (auto _ : state) {
        card.apply(flip ? before : after);
        layOut(card);
        flip = !flip;
    }
}

// A switch to another tab: every row is new.
void applyOtherTab(benchmark::State &state)
{
    QuickCardView card(world->images, world->cards[0], {});
    layOut(card);
    int tab = 0;
    for (auto _ : state) {
        tab = (tab + 1) % 4;
        card.apply(world->cards[tab]);
        layOut(card);
    }
}

BENCHMARK(firstBuild)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(firstBuildAndPaint)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(applyChangedList)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(applyOtherTab)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return bench::runBenchmarks<QApplication>(
        argc, argv,
        [] {
            ViewEnvironment::setMotionEnabled(false);
            static World instance;
            world = &instance;
            // Fonts, symbols and thumbnails are loaded once per process, before any card is timed.
            for (const QuickCardView::Props &props : world->cards) {
                QuickCardView warm(world->images, props, {});
                layOut(warm);
                QImage target(props.cardSize, QImage::Format_ARGB32_Premultiplied);
                warm.render(&target);
                world->images.waitForLoads();
                warm.render(&target);
            }
        },
        [](const bench::TimingReporter &timings) {
            std::printf("\nquick card, %d rows (goals: first build < 15 ms, apply < 2 ms)\n", rowsPerTab);
            const char *tabs[] = {"notes", "links", "tasks", "media"};
            for (int tab = 0; tab < 4; ++tab) {
                std::string suffix = "/";
                suffix += std::to_string(tab);
                std::printf("  %-6s first build %6.2f ms, with first paint %6.2f ms, apply %6.3f ms\n", tabs[tab],
                            timings.seconds("firstBuild" + suffix) * 1e3,
                            timings.seconds("firstBuildAndPaint" + suffix) * 1e3,
                            timings.seconds("applyChangedList" + suffix) * 1e3);
            }
            std::printf("  apply of another tab (every row new): %.2f ms\n", timings.seconds("applyOtherTab") * 1e3);
        });
}
