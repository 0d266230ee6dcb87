// Long texts in the views: a keystroke in the composer at 1k to 100k characters, a paste of 100k
// characters and of 10 MB into it, and the views that show a 10 MB item (a card's row, the quick
// card with such a row, the expanded card, the one-line form of a dashboard card). A keystroke must
// stay under one frame (16 ms); the rest must not hold the main thread for seconds.
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALLOWMARK_SANITIZE=OFF
//     -DTALLOWMARK_BUILD_BENCH=ON -DTALLOWMARK_BUILD_TESTS=OFF
//   cmake --build build/bench --target huge_text_bench
//   QT_QPA_PLATFORM=offscreen build/bench/bench/huge_text_bench
#include "BenchSupport.h"
#include "QuickCardSamples.h"

#include "views/ExpandedItemCard.h"
#include "views/ImageCache.h"
#include "views/OverlayComposerField.h"
#include "views/OverlayItemRow.h"
#include "views/QuickCardView.h"
#include "views/TextBlock.h"
#include "views/Theme.h"
#include "views/ViewEnvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QTextLayout>

#include <benchmark/benchmark.h>

#include <memory>

using namespace tallowmark;

namespace {

constexpr qsizetype tenMegabytes = 10 * 1024 * 1024;

// Prose with a line break now and then, as a pasted document has; or one paragraph without any, as
// a pasted log line or a long typed note has.
QString prose(qsizetype length, bool lineBreaks = true)
{
    static const QString sentence =
        QStringLiteral("The quick brown fox jumps over the lazy dog while the release notes wait for review. ");
    QString text;
    text.reserve(length);
    while (text.size() < length) {
        text += sentence;
        if (lineBreaks && text.size() % 7 == 0)
            text += QLatin1Char('\n');
    }
    text.truncate(length);
    return text;
}

NoteRecord hugeNote()
{
    static const NoteRecord note = samples::item(QStringLiteral("huge"), NoteType::note, prose(tenMegabytes), 60);
    return note;
}

void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void layOut(QWidget &widget)
{
    widget.ensurePolished();
    for (QLayout *layout : widget.findChildren<QLayout *>())
        layout->activate();
}

// One typed character, as the key reaches the composer and the controller hands the text back.
// The second argument: 1 for prose with line breaks, 0 for one paragraph.
void composerKeystroke(benchmark::State &state)
{
    OverlayComposerField *field = nullptr;
    QString text = prose(state.range(0), state.range(1) != 0);
    OverlayComposerField::Callbacks callbacks;
    callbacks.onTextChange = [&](const QString &changed) { text = changed; };
    OverlayComposerField composer({text, QStringLiteral("Write…"), 50, 92, 0}, callbacks);
    field = &composer;
    composer.resize(380, 92);
    composer.show();
    settle();
    CaptureTextView *view = field->textView();
    view->setFocus();
    view->moveCursor(QTextCursor::End);
    settle();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(view, &press);
        composer.apply({text, QStringLiteral("Write…"), 50, 92, 0});
        settle();
    }
}
BENCHMARK(composerKeystroke)
    ->ArgsProduct({{1000, 10000, 50000, 99'990}, {1, 0}})
    ->ArgNames({"length", "lineBreaks"})
    ->Unit(benchmark::kMillisecond);

// The floor of a keystroke in one paragraph: Qt laying that paragraph out once, bare, in the
// composer's font and width. The editor lays the whole paragraph it changed out again on each
// keystroke, so a keystroke in one long paragraph costs at least this.
void paragraphLayout(benchmark::State &state)
{
    const QString text = prose(state.range(0), false);
    const QFont font = Theme::font(Theme::Composer::fontSize);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (auto _ : state) {
        QTextLayout layout(text, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(380 - 2 * Theme::Composer::paddingX);
        layout.endLayout();
        benchmark::DoNotOptimize(layout.lineCount());
    }
}
BENCHMARK(paragraphLayout)->Arg(10000)->Arg(50000)->Arg(99'990)->Unit(benchmark::kMillisecond);

// One typed character in the whole quick card, as the program handles it: the composer reports the
// text, the card is given its new props (the draft among them) and draws once, as the window does.
void cardKeystroke(benchmark::State &state)
{
    ImageCache images;
    QuickCardView::Props props = samples::card(samples::projectContext(QStringLiteral("tallowmark")), QuickCardTab::notes);
    props.recentItems = samples::notes(3);
    props.cardSize = QSize(416, samples::cardHeight(QuickCardTab::notes, 3, false));
    props.draftNote = prose(state.range(0), state.range(1) != 0);
    QuickCardView *shown = nullptr;
    QuickCardView::Callbacks callbacks;
    callbacks.onDraftNoteChange = [&](const QString &changed) {
        props.draftNote = changed;
        shown->apply(props);
    };
    QuickCardView card(images, props, callbacks);
    shown = &card;
    card.show();
    settle();
    CaptureTextView *view = card.composer()->textView();
    view->setFocus();
    view->moveCursor(QTextCursor::End);
    settle();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(view, &press);
        settle();
    }
}
BENCHMARK(cardKeystroke)
    ->ArgsProduct({{1000, 50000, 99'990}, {1, 0}})
    ->ArgNames({"length", "lineBreaks"})
    ->Unit(benchmark::kMillisecond);

// A paste of the given length into an empty composer (ten megabytes: refused beyond what an item holds).
void paste(benchmark::State &state)
{
    const QString text = prose(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        OverlayComposerField composer({QString(), QStringLiteral("Write…"), 50, 92, 0}, {});
        composer.resize(380, 92);
        composer.show();
        settle();
        QGuiApplication::clipboard()->setText(text);
        state.ResumeTiming();
        composer.textView()->paste();
        settle();
        benchmark::DoNotOptimize(composer.textView()->document());
    }
}
BENCHMARK(paste)->Arg(100'000)->Arg(tenMegabytes)->Iterations(2)->Unit(benchmark::kMillisecond);

void itemRowWithTenMegabytes(benchmark::State &state)
{
    ImageCache images;
    QImage target(416, 80, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        OverlayItemRow row(images, {hugeNote(), std::nullopt, samples::now()}, {});
        row.resize(384, row.sizeHint().height());
        layOut(row);
        row.render(&target);
    }
}
BENCHMARK(itemRowWithTenMegabytes)->Iterations(2)->Unit(benchmark::kMillisecond);

// The card opening on a context that holds the long note among its recent items.
void quickCardWithTenMegabyteNote(benchmark::State &state)
{
    ImageCache images;
    QuickCardView::Props props = samples::card(samples::projectContext(QStringLiteral("tallowmark")), QuickCardTab::notes);
    props.recentItems = samples::notes(19);
    props.recentItems.prepend(hugeNote());
    props.cardSize = QSize(416, samples::cardHeight(QuickCardTab::notes, 20, false));
    QImage target(props.cardSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QuickCardView card(images, props, {});
        layOut(card);
        card.render(&target);
    }
}
BENCHMARK(quickCardWithTenMegabyteNote)->Iterations(2)->Unit(benchmark::kMillisecond);

void expandedCardWithTenMegabytes(benchmark::State &state)
{
    ImageCache images;
    QImage target(640, 200, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        ExpandedItemCard card(images, {hugeNote(), std::nullopt, false, samples::now()}, {});
        card.resize(600, card.sizeHint().height());
        layOut(card);
        card.render(&target);
    }
}
BENCHMARK(expandedCardWithTenMegabytes)->Iterations(2)->Unit(benchmark::kMillisecond);

// The one-line form the dashboard's cards draw their text in.
void singleLineWithTenMegabytes(benchmark::State &state)
{
    const QFont font = Theme::font(14, QFont::Medium);
    for (auto _ : state)
        benchmark::DoNotOptimize(TextBlock::singleLine(hugeNote().content, font, 700));
}
BENCHMARK(singleLineWithTenMegabytes)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ViewEnvironment::setMotionEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
