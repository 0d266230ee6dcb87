// Large data given to the program as a user would give it, each beside a floor (the same action on small
// data) in the same run, with the machine's load: how long the window thread is held.
//
//   card-10mb      the quick card opened on a context holding a stored note of 10 MB, then switched to the
//                  expanded card (lists read, views made and painted); floor: the same with a short note
//   caption-10mb   the same with an image whose caption is 10 MB (the Media tab's list); floor: a short caption
//   link-title-10mb  the same with a link whose page title is 10 MB (as an import may store it); floor: a short one
//   long-title     a stored context title of "a" + 32,000 combining pairs (U+0301 U+0316): the card shown,
//                  a note stored from it, and the controller ended (quit) right after an opening;
//                  floor: the title "Locked"
//   export-names   Markdown export of 20,000 contexts of one title; floor: 20,000 distinct titles
//   keystroke      one typed character at the end of a 99,990-character paragraph in the composer (Arabic,
//                  Devanagari, Latin), median, p90 and longest of 40; floor: the same at 1,000 characters
//   card-keystroke the same in the program's card (controller, root view, card drawn after each key): the
//                  quick card's composer holding the draft, and the expanded card's inline editor holding
//                  a stored note of that paragraph; floor: the same at 1,000 characters
//
//   built in build/release-check by hand (README, Contributing);
//   QT_QPA_PLATFORM=offscreen build/release-check/bench/large_data_bench [rows...]
#include "BenchSupport.h"
#include "FixedOverlayContext.h"
#include "capture/LinkMetadataService.h"
#include "capture/WebsiteIconService.h"
#include "core/UtcDateTime.h"
#include "overlay/FloatingPanel.h"
#include "overlay/OverlayContextSource.h"
#include "overlay/OverlayPanelRootView.h"
#include "overlay/OverlayWindowController.h"
#include "overlay/PanelSurface.h"
#include "overlay/WidgetPanelFactory.h"
#include "platform/FileDialogs.h"
#include "platform/FileManager.h"
#include "platform/PanelWindowSystem.h"
#include "platform/Pasteboard.h"
#include "platform/PointerAndScreens.h"
#include "platform/SystemLog.h"
#include "platform/Workspace.h"
#include "store/AttachmentRepository.h"
#include "store/ContextRepository.h"
#include "store/DatabaseConnection.h"
#include "store/DatabaseManager.h"
#include "store/DatabaseQueue.h"
#include "store/MediaStorageService.h"
#include "store/NoteRepository.h"
#include "store/ProjectRepository.h"
#include "store/RowId.h"
#include "transfer/ExportService.h"
#include "transfer/TransferPool.h"
#include "views/OverlayComposerField.h"
#include "views/ExpandedContextView.h"
#include "views/InlineEditField.h"
#include "views/OverlayHostingContainerController.h"
#include "views/QuickCardView.h"
#include "views/ViewEnvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace tallowmark;

namespace {

using bench::QuietLog;
using bench::NoDialogs;
using bench::loadAverage;

double milliseconds(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

struct Summary {
    double median = 0;
    double p90 = 0;
    double longest = 0;
};

Summary summary(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    const auto at = [&](double share) { return times[std::min(times.size() - 1, std::size_t(share * double(times.size())))]; };
    return {at(0.5), at(0.9), times.back()};
}

void printRow(const char *row, const char *what, const Summary &large, const Summary &floor)
{
    std::printf("%-16s %-34s %10.1f %10.1f   (median %.1f / %.1f, p90 %.1f / %.1f)  load %s\n", row, what, large.longest,
                floor.longest, large.median, floor.median, large.p90, floor.p90, qPrintable(loadAverage()));
    std::fflush(stdout);
}

using bench::FixedContextSource;
using bench::lockedContext;

// A store with the locked context (stored under `title`) and its items, and the card's controller.
struct CardWorld {
    QTemporaryDir folder;
    FileManager fileManager{folder.path()};
    MemoryChangeNotifier changes;
    std::unique_ptr<DatabaseManager> manager;
    std::unique_ptr<ContextRepository> contexts;
    std::unique_ptr<NoteRepository> notes;
    std::unique_ptr<AttachmentRepository> attachments;
    std::unique_ptr<ProjectRepository> projects;
    std::unique_ptr<WebsiteIconService> icons;
    std::unique_ptr<LinkMetadataService> links;
    std::unique_ptr<MediaStorageService> media;
    FixedContextSource source{lockedContext()};
    std::unique_ptr<WidgetPanelFactory> panels;
    std::unique_ptr<OverlayWindowController> controller;

    CardWorld(const QString &title, const QString &firstNote, const std::optional<QString> &caption = std::nullopt,
              const std::optional<QString> &linkTitle = std::nullopt)
    {
        manager = std::make_unique<DatabaseManager>(fileManager, Clock::system());
        if (!manager->queue()) {
            std::fprintf(stderr, "store unavailable\n");
            std::abort();
        }
        contexts = std::make_unique<ContextRepository>(*manager, Clock::system());
        notes = std::make_unique<NoteRepository>(*manager, changes, Clock::system());
        attachments = std::make_unique<AttachmentRepository>(*manager, Clock::system());
        projects = std::make_unique<ProjectRepository>(*manager, Clock::system());
        icons = std::make_unique<WebsiteIconService>(fileManager, HttpClient::shared());
        links = std::make_unique<LinkMetadataService>(HttpClient::shared(), *icons);
        media = std::make_unique<MediaStorageService>(fileManager);

        // As an import or an older build stored them.
        const QDateTime base = utcDateTime(QDate(2024, 1, 1), QTime(0, 0));
        const QString contextId = newRowId();
        manager->queue()->write([&](DatabaseConnection &db) {
            db.insert(ContextRecord{contextId, QStringLiteral("app"), lockedContext().contextKey, title,
                                    QStringLiteral("App notes"), std::nullopt, QStringLiteral("com.example.locked"),
                                    QStringLiteral("Locked"), base, base, base});
            for (int i = 0; i < 20; ++i) {
                const QDateTime at = base.addSecs(i);
                db.insert(NoteRecord{newRowId(), contextId, std::nullopt, NoteType::note, std::nullopt,
                                     i == 19 ? firstNote : QStringLiteral("Note %1 with a few words to read").arg(i),
                                     QStringLiteral("plain"), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                     false, false, std::nullopt, at, at});
            }
            if (caption) {
                // An image row with its file row; the file itself is never read for a list.
                const QDateTime at = base.addSecs(30);
                const QString noteId = newRowId();
                db.insert(NoteRecord{noteId, contextId, std::nullopt, NoteType::media, std::nullopt, *caption,
                                     QStringLiteral("plain"), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                     false, false, std::nullopt, at, at});
                db.insert(AttachmentRecord{newRowId(), noteId, contextId, folder.filePath(QStringLiteral("image.png")),
                                           std::nullopt, QStringLiteral("image/png"), 640, 480, 1024, at, at});
            }
            if (linkTitle) {
                const QDateTime at = base.addSecs(31);
                db.insert(NoteRecord{newRowId(), contextId, std::nullopt, NoteType::link, std::nullopt,
                                     QStringLiteral("https://example.com/page"), QStringLiteral("plain"),
                                     QStringLiteral("https://example.com/page"), QStringLiteral("example.com"),
                                     *linkTitle, std::nullopt, false, false, std::nullopt, at, at});
            }
        });
        makeController();
    }

    ~CardWorld()
    {
        controller.reset();
        QCoreApplication::processEvents();
    }

    void makeController()
    {
        panels = std::make_unique<WidgetPanelFactory>(PanelWindowSystem::shared());
        panels->makeOverlayContent = [this] { return makeOverlayPanelContent(*controller, [] { return false; }); };
        OverlayWindowController::Services services{source,  *contexts, *notes, *attachments, *projects,
                                                   *media,  *links,    *icons, PointerAndScreens::shared(),
                                                   *panels, Pasteboard::general(), Workspace::shared()};
        controller = std::make_unique<OverlayWindowController>(services, OverlayWindowController::Callbacks{});
    }

    bool open()
    {
        return controller->openOverlay(lockedContext(), lockedContext(), OverlayTriggerSource::globalShortcut,
                                       HotCorner::bottomRight);
    }

    OverlayPanelRootView &rootView() const
    {
        auto *panel = static_cast<FloatingPanel *>(controller->panel());
        return static_cast<OverlayPanelRootView &>(
            *static_cast<OverlayHostingContainerController *>(panel->content())->rootView());
    }

    void hide()
    {
        controller->hideOverlay();
        QCoreApplication::processEvents();
        controller->finishStoreWork();
    }
};

// The opening as the window thread does it: the lists read, the card made, placed and painted.
Summary openings(CardWorld &world, int rounds)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        times.push_back(milliseconds([&] {
            world.open();
            world.rootView().rebuildNow();
            world.rootView().grab();
        }));
        world.hide();
    }
    return summary(times);
}

Summary expandedSwitches(CardWorld &world, int rounds)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        world.open();
        QCoreApplication::processEvents();
        times.push_back(milliseconds([&] {
            world.controller->transition(OverlayMode::expandedContext);
            world.rootView().rebuildNow();
            world.rootView().expandedView().grab();
        }));
        world.controller->transition(OverlayMode::quickCard);
        world.hide();
    }
    return summary(times);
}

QString tenMegabytes()
{
    static const QString sentence =
        QStringLiteral("The quick brown fox jumps over the lazy dog while the release notes wait for review. ");
    QString text;
    const qsizetype length = 10 * 1024 * 1024;
    text.reserve(length);
    while (text.size() < length)
        text += sentence;
    text.truncate(length);
    return text;
}

void cardRow()
{
    CardWorld large(QStringLiteral("Locked"), tenMegabytes());
    CardWorld floor(QStringLiteral("Locked"), QStringLiteral("A short note"));
    printRow("card-10mb", "card opened (ms, longest)", openings(large, 6), openings(floor, 6));
    printRow("card-10mb", "expanded card shown", expandedSwitches(large, 4), expandedSwitches(floor, 4));
}

void captionRow()
{
    CardWorld large(QStringLiteral("Locked"), QStringLiteral("A short note"), tenMegabytes());
    CardWorld floor(QStringLiteral("Locked"), QStringLiteral("A short note"), QStringLiteral("A short caption"));
    printRow("caption-10mb", "card opened (ms, longest)", openings(large, 6), openings(floor, 6));
    printRow("caption-10mb", "expanded card shown", expandedSwitches(large, 4), expandedSwitches(floor, 4));
}

void linkTitleRow()
{
    CardWorld large(QStringLiteral("Locked"), QStringLiteral("A short note"), std::nullopt, tenMegabytes());
    CardWorld floor(QStringLiteral("Locked"), QStringLiteral("A short note"), std::nullopt, QStringLiteral("A page"));
    printRow("link-title-10mb", "card opened (ms, longest)", openings(large, 6), openings(floor, 6));
    printRow("link-title-10mb", "expanded card shown", expandedSwitches(large, 4), expandedSwitches(floor, 4));
}

QString combiningTitle()
{
    QString title = QStringLiteral("a");
    for (int i = 0; i < 32'000; ++i)
        title += QStringLiteral("\u0301\u0316");
    return title;
}

void titleRow()
{
    CardWorld large(combiningTitle(), QStringLiteral("A short note"));
    CardWorld floor(QStringLiteral("Locked"), QStringLiteral("A short note"));
    printRow("long-title", "card shown", openings(large, 1), openings(floor, 1));

    const auto store = [](CardWorld &world) {
        std::vector<double> times;
        for (int i = 0; i < 1; ++i) {
            world.open();
            world.controller->setDraftNote(QStringLiteral("A note typed on the card %1").arg(i));
            times.push_back(milliseconds([&] { world.controller->saveDraftFromView(); }));
            world.hide();
        }
        return summary(times);
    };
    printRow("long-title", "note stored (Return)", store(large), store(floor));

    const auto quit = [](CardWorld &world) {
        std::vector<double> times;
        for (int i = 0; i < 1; ++i) {
            world.open();
            // The opening's writes go to the store's worker once the card holds the keyboard.
            QElapsedTimer waited;
            waited.start();
            while (!world.controller->panel()->isKey() && waited.elapsed() < 2000)
                QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            times.push_back(milliseconds([&] { world.controller.reset(); }));
            QCoreApplication::processEvents();
            world.makeController();
        }
        return summary(times);
    };
    printRow("long-title", "quit right after an opening", quit(large), quit(floor));
}

double exportMarkdown(const std::function<QString(int)> &title)
{
    QTemporaryDir folder;
    FileManager fileManager(folder.path());
    DatabaseManager manager(fileManager, Clock::system());
    if (!manager.queue())
        std::abort();
    const QDateTime base = utcDateTime(QDate(2024, 1, 1), QTime(0, 0));
    manager.queue()->write([&](DatabaseConnection &db) {
        for (int i = 0; i < 20'000; ++i) {
            const QDateTime at = base.addSecs(i);
            const QString contextId = newRowId();
            db.insert(ContextRecord{contextId, QStringLiteral("app"), QStringLiteral("app:com.example.%1").arg(i), title(i),
                                    QStringLiteral("App notes"), std::nullopt, std::nullopt, std::nullopt, at, at, at});
            db.insert(NoteRecord{newRowId(), contextId, std::nullopt, NoteType::note, std::nullopt,
                                 QStringLiteral("Note %1").arg(i), QStringLiteral("plain"), std::nullopt, std::nullopt,
                                 std::nullopt, std::nullopt, false, false, std::nullopt, at, at});
        }
    });
    NoDialogs dialogs;
    TransferPool pool;
    ExportService service(manager, fileManager, dialogs, pool, Clock::system());
    const QString destination = folder.filePath(QStringLiteral("export"));
    return milliseconds([&] { service.exportMarkdownSync(destination, {}); });
}

void exportRow()
{
    const double same = exportMarkdown([](int) { return QString(); });
    const double distinct = exportMarkdown([](int i) { return QStringLiteral("Context %1").arg(i); });
    printRow("export-names", "Markdown export, 20,000 contexts", {same, same, same}, {distinct, distinct, distinct});
}

QString paragraph(const QString &words, qsizetype length)
{
    QString text;
    text.reserve(length + words.size());
    while (text.size() < length)
        text += words;
    text.truncate(length);
    return text;
}

Summary keystrokes(const QString &words, qsizetype length, const QString &typed)
{
    QString text = paragraph(words, length);
    OverlayComposerField::Callbacks callbacks;
    callbacks.onTextChange = [&](const QString &changed) { text = changed; };
    OverlayComposerField composer({text, QStringLiteral("Write…"), 50, 92, 0}, callbacks);
    composer.resize(380, 92);
    composer.show();
    QCoreApplication::processEvents();
    CaptureTextView *view = composer.textView();
    view->setFocus();
    view->moveCursor(QTextCursor::End);
    QCoreApplication::processEvents();
    std::vector<double> times;
    for (int i = 0; i < 40; ++i) {
        times.push_back(milliseconds([&] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
            QApplication::sendEvent(view, &press);
            composer.apply({text, QStringLiteral("Write…"), 50, 92, 0});
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            composer.grab();
        }));
    }
    return summary(times);
}

// Types into `editor` as the window does: the key, then the events it posts, then the card drawn.
Summary typeInto(PlainTextEditor &editor, QWidget &drawn, const QString &typed)
{
    editor.setFocus();
    editor.moveCursor(QTextCursor::End);
    QCoreApplication::processEvents();
    std::vector<double> times;
    for (int i = 0; i < 40; ++i) {
        times.push_back(milliseconds([&] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
            QApplication::sendEvent(&editor, &press);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            drawn.grab();
        }));
    }
    return summary(times);
}

Summary cardComposerKeystrokes(const QString &text, const QString &typed)
{
    CardWorld world(QStringLiteral("Locked"), QStringLiteral("A short note"));
    world.open();
    world.controller->setDraftNote(text);
    world.rootView().rebuildNow();
    QCoreApplication::processEvents();
    OverlayComposerField *composer = world.rootView().quickCard().composer();
    const Summary times = typeInto(*composer->textView(), world.rootView(), typed);
    world.controller->setDraftNote(QString());
    world.hide();
    return times;
}

Summary inlineEditorKeystrokes(const QString &text, const QString &typed)
{
    CardWorld world(QStringLiteral("Locked"), text);
    world.open();
    world.controller->transition(OverlayMode::expandedContext);
    world.rootView().rebuildNow();
    QCoreApplication::processEvents();
    // The lists hold the start of a long text.
    for (const NoteRecord &item : world.controller->allItems()) {
        if (text.startsWith(item.content.left(200))) {
            world.controller->editItemInlineFromView(item);
            break;
        }
    }
    world.rootView().rebuildNow();
    QCoreApplication::processEvents();
    const QList<InlineEditField *> editors = world.rootView().expandedView().findChildren<InlineEditField *>();
    if (editors.isEmpty()) {
        std::fprintf(stderr, "no inline editor\n");
        std::abort();
    }
    const Summary times = typeInto(*editors.first(), world.rootView(), typed);
    world.controller->transition(OverlayMode::quickCard);
    world.hide();
    return times;
}

void cardKeystrokeRow()
{
    const QString arabic = QStringLiteral("مرحبا بالعالم هذا نص عربي طويل للتجربة ");
    const QString latin = QStringLiteral("The quick brown fox jumps over the lazy dog. ");
    printRow("card-keystroke", "composer, Arabic, 99,990 characters",
             cardComposerKeystrokes(paragraph(arabic, 99'990), QStringLiteral("ب")),
             cardComposerKeystrokes(paragraph(arabic, 1000), QStringLiteral("ب")));
    printRow("card-keystroke", "inline editor, Arabic, 99,990",
             inlineEditorKeystrokes(paragraph(arabic, 99'990), QStringLiteral("ب")),
             inlineEditorKeystrokes(paragraph(arabic, 1000), QStringLiteral("ب")));
    printRow("card-keystroke", "composer, Latin, 99,990 characters",
             cardComposerKeystrokes(paragraph(latin, 99'990), QStringLiteral("a")),
             cardComposerKeystrokes(paragraph(latin, 1000), QStringLiteral("a")));
}

void keystrokeRow()
{
    const QString arabic = QStringLiteral("مرحبا بالعالم هذا نص عربي طويل للتجربة ");
    const QString devanagari = QStringLiteral("नमस्ते दुनिया यह एक लंबा परीक्षण पाठ है ");
    const QString latin = QStringLiteral("The quick brown fox jumps over the lazy dog. ");
    printRow("keystroke", "Arabic, 99,990 characters", keystrokes(arabic, 99'990, QStringLiteral("ب")),
             keystrokes(arabic, 1000, QStringLiteral("ب")));
    printRow("keystroke", "Devanagari, 99,990 characters", keystrokes(devanagari, 99'990, QStringLiteral("क")),
             keystrokes(devanagari, 1000, QStringLiteral("क")));
    printRow("keystroke", "Latin, 99,990 characters", keystrokes(latin, 99'990, QStringLiteral("a")),
             keystrokes(latin, 1000, QStringLiteral("a")));
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, home.filePath(QString::fromLatin1(variable)).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QuietLog quiet;
    SystemLog::setShared(&quiet);
    ViewEnvironment::setMotionEnabled(false);

    QStringList rows = QCoreApplication::arguments().mid(1);
    if (rows.isEmpty())
        rows = {QStringLiteral("card-10mb"),  QStringLiteral("caption-10mb"), QStringLiteral("link-title-10mb"),
                QStringLiteral("long-title"), QStringLiteral("export-names"), QStringLiteral("keystroke"),
                QStringLiteral("card-keystroke")};
    std::printf("%-16s %-34s %10s %10s\n", "row", "what", "large", "floor");
    for (const QString &row : rows) {
        if (row == QLatin1String("card-10mb"))
            cardRow();
        else if (row == QLatin1String("caption-10mb"))
            captionRow();
        else if (row == QLatin1String("link-title-10mb"))
            linkTitleRow();
        else if (row == QLatin1String("long-title"))
            titleRow();
        else if (row == QLatin1String("export-names"))
            exportRow();
        else if (row == QLatin1String("keystroke"))
            keystrokeRow();
        else if (row == QLatin1String("card-keystroke"))
            cardKeystrokeRow();
    }
    SystemLog::setShared(nullptr);
    return 0;
}
