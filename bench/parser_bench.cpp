// Hostile text for the parsers that read outside input on a user's behalf: typed or pasted text for
// the link detector, fetched pages for the link-title reader. Each shape is timed at four sizes; the
// summary prints the time at 2^20 characters and how much it grows when the input grows fourfold
// (about 4 for a linear reader, 16 for a quadratic one). A wrong result is reported on stderr.
#include "BenchSupport.h"
#include "capture/LinkTitleExtractor.h"
#include "capture/URLDetector.h"

#include <QString>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace tallowmark;

namespace {

constexpr qsizetype largest = 1 << 20;

// The piece repeated until the text is `size` characters long, with the head in front and the tail
// after it.
QString repeated(const QString &head, const QString &piece, qsizetype size, const QString &tail = QString())
{
    QString text = head;
    text.reserve(size + tail.size());
    while (text.size() + piece.size() <= size)
        text += piece;
    return text + tail;
}

void expectLink(const QString &text, const QString &expectedDomain)
{
    const auto detected = URLDetector::detect(text);
    const QString domain = detected ? detected->domain : QStringLiteral("(none)");
    if (domain != expectedDomain)
        std::fprintf(stderr, "WRONG RESULT: link %s instead of %s\n", qPrintable(domain), qPrintable(expectedDomain));
}

void runDetector(benchmark::State &state, const QString &text, const QString &expectedDomain)
{
    expectLink(text, expectedDomain);
    for (auto _ : state)
        benchmark::DoNotOptimize(URLDetector::detect(text));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size() * 2);
}

// A link followed by closing brackets: each one is sentence punctuation to drop.
void BM_LinkThenClosingBrackets(benchmark::State &state)
{
    runDetector(state, repeated(QStringLiteral("https://example.com/a"), QStringLiteral(")"), state.range(0)),
                QStringLiteral("example.com"));
}

// One run of "1." with no name label to end it, then a real bare link.
void BM_DottedDigitsThenBareLink(benchmark::State &state)
{
    runDetector(state,
                repeated(QString(), QStringLiteral("1."), state.range(0), QStringLiteral(" see example.org/x")),
                QStringLiteral("example.org"));
}

// Many shorter runs of "1." apart, each as long as a real link can be, then a real bare link.
void BM_DottedDigitPiecesThenBareLink(benchmark::State &state)
{
    const QString piece = QStringLiteral("1.").repeated(1024) + QLatin1Char(' ');
    runDetector(state, repeated(QString(), piece, state.range(0), QStringLiteral("example.org")),
                QStringLiteral("example.org"));
}

// E-mail addresses, whose domains the fallback passes over, then a real bare link.
void BM_EmailAddressesThenBareLink(benchmark::State &state)
{
    runDetector(state, repeated(QString(), QStringLiteral("ann@mail.example.com "), state.range(0), QStringLiteral("example.org")),
                QStringLiteral("example.org"));
}

// Scheme prefixes that never become a link, each on its own.
void BM_EmptySchemesThenLink(benchmark::State &state)
{
    runDetector(state, repeated(QString(), QStringLiteral("https://) "), state.range(0), QStringLiteral("www.example.net")),
                QStringLiteral("example.net"));
}

void runTitleReader(benchmark::State &state, const QString &page, const std::optional<QString> &expectedTitle)
{
    const QUrl base(QStringLiteral("https://example.com/"));
    const QByteArray body = page.toUtf8();
    const auto decoded = LinkTitleExtractor::decodePageText(body, false);
    if (LinkTitleExtractor::extractPageTitles(decoded.value_or(QString()), base).jsonLDTitle != expectedTitle)
        std::fprintf(stderr, "WRONG RESULT: JSON-LD title\n");
    for (auto _ : state) {
        const auto text = LinkTitleExtractor::decodePageText(body, false);
        benchmark::DoNotOptimize(LinkTitleExtractor::extractPageTitles(text.value_or(QString()), base));
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * body.size());
}

// A page made of empty JSON-LD blocks, the title in the last one.
void BM_PageOfEmptyJsonLdBlocks(benchmark::State &state)
{
    runTitleReader(state,
                   repeated(QStringLiteral("<html><head>"),
                            QStringLiteral("<script type=\"application/ld+json\"></script>"), state.range(0),
                            QStringLiteral("<script type=\"application/ld+json\">{\"name\":\"Last\"}</script>")),
                   QStringLiteral("Last"));
}

// Opening script tags that never close their tag.
void BM_PageOfUnclosedScriptTags(benchmark::State &state)
{
    runTitleReader(state, repeated(QStringLiteral("<html>"), QStringLiteral("<script "), state.range(0), QStringLiteral(">")),
                   std::nullopt);
}

// One tag whose attribute values are never closed.
void BM_PageOfUnclosedAttributeValues(benchmark::State &state)
{
    runTitleReader(state,
                   repeated(QStringLiteral("<html><meta property='og:title' "), QStringLiteral("content='"),
                            state.range(0), QStringLiteral("><link rel='alternate' ") + QStringLiteral("href='").repeated(8) + QLatin1Char('>')),
                   std::nullopt);
}

void applySizes(benchmark::internal::Benchmark *benchmark)
{
    for (qsizetype size = largest / 64; size <= largest; size *= 4)
        benchmark->Arg(size);
    benchmark->Unit(benchmark::kMillisecond)->Complexity();
}

BENCHMARK(BM_LinkThenClosingBrackets)->Apply(applySizes);
BENCHMARK(BM_DottedDigitsThenBareLink)->Apply(applySizes);
BENCHMARK(BM_DottedDigitPiecesThenBareLink)->Apply(applySizes);
BENCHMARK(BM_EmailAddressesThenBareLink)->Apply(applySizes);
BENCHMARK(BM_EmptySchemesThenLink)->Apply(applySizes);
BENCHMARK(BM_PageOfEmptyJsonLdBlocks)->Apply(applySizes);
BENCHMARK(BM_PageOfUnclosedScriptTags)->Apply(applySizes);
BENCHMARK(BM_PageOfUnclosedAttributeValues)->Apply(applySizes);

void printGrowth(const bench::TimingReporter &timings, const char *name)
{
    const std::string prefix = std::string(name) + "/";
    const double large = timings.seconds(prefix + std::to_string(largest));
    const double quarter = timings.seconds(prefix + std::to_string(largest / 4));
    if (large <= 0 || quarter <= 0)
        return;
    std::printf("growth %-34s 2^20 chars %9.2f ms   x4 input -> x%.1f time\n", name, large * 1e3, large / quarter);
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv, [] {}, [](const bench::TimingReporter &timings) {
        for (const char *name : {"BM_LinkThenClosingBrackets", "BM_DottedDigitsThenBareLink",
                                 "BM_DottedDigitPiecesThenBareLink", "BM_EmailAddressesThenBareLink",
                                 "BM_EmptySchemesThenLink",
                                 "BM_PageOfEmptyJsonLdBlocks", "BM_PageOfUnclosedScriptTags",
                                 "BM_PageOfUnclosedAttributeValues"})
            printGrowth(timings, name);
    });
}
