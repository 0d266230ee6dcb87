// Hostile text for the parsers that read outside input on a user's behalf (the shapes of
// tests/support/HostileParserInput.h): typed or pasted text for the link detector, fetched pages for
// the link-title reader, window titles for the project detection. Each shape is timed at 1 MiB and
// 4 MiB characters; the summary prints both processor times and how much the time grows when the
// input grows fourfold (about 4 for a linear reader, 16 for a quadratic one). A wrong result is
// reported on stderr. PARSER_BENCH_SIZES_KIB (for example "32,64,128") times every shape at those
// sizes instead, to follow a slow shape where it still finishes.
#include "BenchSupport.h"
#include "support/HostileParserInput.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

using namespace tallowmark;

namespace {

constexpr qsizetype mebibyte = qsizetype(1) << 20;

void runShape(benchmark::State &state, const hostile::Shape &shape)
{
    const QString text = shape.build(state.range(0));
    const QString result = hostile::read(shape.reader, text);
    if (result != shape.expected)
        std::fprintf(stderr, "WRONG RESULT: %s gave %s instead of %s\n", shape.name, qPrintable(result.left(80)),
                     qPrintable(shape.expected));
    for (auto _ : state)
        benchmark::DoNotOptimize(hostile::read(shape.reader, text));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size() * 2);
}

void printGrowth(const bench::TimingReporter &timings, const char *name)
{
    const std::string prefix = std::string("BM_") + name + "/";
    const double one = timings.cpuSeconds(prefix + std::to_string(mebibyte));
    const double four = timings.cpuSeconds(prefix + std::to_string(4 * mebibyte));
    if (one <= 0)
        return;
    if (four <= 0) {
        std::printf("growth %-34s 1 MiB %10.2f ms\n", name, one * 1e3);
        return;
    }
    std::printf("growth %-34s 1 MiB %10.2f ms   4 MiB %10.2f ms   x4 input -> x%.1f time\n", name, one * 1e3,
                four * 1e3, four / one);
}

std::vector<int64_t> sizes()
{
    const QByteArray kibibytes = qgetenv("PARSER_BENCH_SIZES_KIB");
    if (kibibytes.isEmpty())
        return {mebibyte, 4 * mebibyte};
    std::vector<int64_t> chosen;
    for (const QByteArray &size : kibibytes.split(','))
        chosen.push_back(size.trimmed().toLongLong() * 1024);
    return chosen;
}

} // namespace

int main(int argc, char **argv)
{
    for (const hostile::Shape &shape : hostile::shapes()) {
        auto *registered = benchmark::RegisterBenchmark((std::string("BM_") + shape.name).c_str(),
                                                       [&shape](benchmark::State &state) { runShape(state, shape); });
        for (const int64_t size : sizes())
            registered->Arg(size);
        registered->Unit(benchmark::kMillisecond);
    }
    return bench::runBenchmarks(argc, argv, [] {}, [](const bench::TimingReporter &timings) {
        for (const hostile::Shape &shape : hostile::shapes())
            printGrowth(timings, shape.name);
    });
}
