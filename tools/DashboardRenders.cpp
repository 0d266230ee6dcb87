#include "DashboardRenders.h"

#include "QuickCardSamples.h"
#include "RenderSupport.h"

#include "capture/AppIconService.h"
#include "capture/WebsiteIconService.h"
#include "dashboard/DashboardContextIcons.h"
#include "dashboard/DashboardContextHeader.h"
#include "dashboard/DashboardContextPageView.h"
#include "dashboard/DashboardController.h"
#include "dashboard/DashboardDataLoader.h"
#include "dashboard/DashboardHandoffActions.h"
#include "dashboard/DashboardItemListView.h"
#include "dashboard/DashboardItemPageView.h"
#include "dashboard/DashboardMediaDetailPane.h"
#include "dashboard/DashboardMediaGridView.h"
#include "dashboard/DashboardMediaPageView.h"
#include "dashboard/DashboardRootView.h"
#include "dashboard/DashboardSearchView.h"
#include "dashboard/DashboardSidebarListView.h"
#include "dashboard/DashboardSidebarView.h"
#include "dashboard/DashboardTr.h"
#include "platform/Clock.h"
#include "platform/FileManager.h"
#include "platform/HttpClient.h"
#include "platform/Pasteboard.h"
#include "platform/Workspace.h"
#include "store/AttachmentRepository.h"
#include "store/ContextRepository.h"
#include "store/DatabaseManager.h"
#include "store/MediaStorageService.h"
#include "store/MemoryChangeNotifier.h"
#include "store/NoteRepository.h"
#include "store/StoreRecoveryAction.h"
#include "views/InlineEditField.h"
#include "views/PlainTextEditor.h"
#include "views/PlatformTexts.h"
#include "views/ViewEnvironment.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace tallowmark::renders {

namespace {

// A clock the samples set back to give their items different ages.
class SampleClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc().addSecs(-m_ageSeconds); }
    std::chrono::steady_clock::time_point monotonicNow() const override { return std::chrono::steady_clock::now(); }
    void setAge(qint64 seconds) { m_ageSeconds = seconds; }

private:
    qint64 m_ageSeconds = 0;
};

// A store in a temporary folder with the dashboard's controller over it.
struct SampleDashboard {
    QTemporaryDir folder;
    SampleClock clock;
    FileManager fileManager{folder.path()};
    DatabaseManager database{folder.path(), clock};
    MemoryChangeNotifier changes;
    ContextRepository contexts{database, clock};
    NoteRepository notes{database, changes, clock};
    AttachmentRepository attachments{database, clock};
    MediaStorageService mediaStorage{fileManager};
    DashboardDataLoader loader{contexts, notes, attachments};
    DashboardHandoffActions handoff{Pasteboard::general(), Workspace::shared(), mediaStorage};
    DashboardController controller{loader, contexts, notes, handoff, changes,
                                   [] { return false; }};
    StoreRecoveryAction storeRecovery{database, changes};
    WebsiteIconService websiteIcons{fileManager, HttpClient::shared()};
    AppIconService appIcons{fileManager, Workspace::shared(), websiteIcons};
    DashboardContextIcons contextIcons{appIcons};

    QDir mediaFolder(const char *name) const
    {
        const QDir dir(folder.filePath(QStringLiteral("TallowMark/") + QLatin1String(name)));
        QDir().mkpath(dir.path());
        return dir;
    }

    NoteRecord note(const ContextRecord &context, const QString &text, NoteType type, qint64 ageSeconds)
    {
        clock.setAge(ageSeconds);
        return notes.createNote(context.id, text, type);
    }

    NoteRecord link(const ContextRecord &context, const QString &url, const QString &domain, const QString &title,
                    qint64 ageSeconds, bool withFavicon)
    {
        clock.setAge(ageSeconds);
        std::optional<QString> favicon;
        if (withFavicon)
            favicon = samples::pictureFile(mediaFolder("FaviconCache"), domain + QStringLiteral(".png"), QSize(64, 64),
                                           QColor(36, 41, 47));
        return notes.createLink(context.id, url, url, domain, title, favicon);
    }

    NoteRecord image(const ContextRecord &context, const QString &caption, QColor sky, qint64 ageSeconds)
    {
        clock.setAge(ageSeconds);
        const NoteRecord record = notes.createMedia(context.id, caption);
        const QString name = record.id + QStringLiteral(".png");
        const QString file = samples::pictureFile(mediaFolder("Attachments"), name, QSize(1200, 800), sky);
        const QString thumbnail = samples::pictureFile(mediaFolder("Thumbnails"), name, QSize(256, 170), sky);
        attachments.createAttachment(record.id, context.id, file, thumbnail, QStringLiteral("image/png"), 1200, 800,
                                     QFileInfo(file).size());
        return record;
    }

    void fill()
    {
        const ContextRecord project = contexts.getOrCreateContext(samples::projectContext(QStringLiteral("tallowmark-linux")));
        const ContextRecord website = contexts.getOrCreateContext(samples::websiteContext(QStringLiteral("github.com")));
        const ContextRecord app = contexts.getOrCreateContext(samples::appContext(QStringLiteral("Firefox")));
        note(project, QStringLiteral("Tray menu shows the shortcut in Linux words"), NoteType::note, 40);
        const NoteRecord pinned = note(project, QStringLiteral("Ship the dashboard before the sidebar"), NoteType::task, 3600);
        notes.pinNote(pinned.id, true);
        link(website, QStringLiteral("https://github.com/tallowmark/tallowmark/pull/20"), QStringLiteral("github.com"),
             QStringLiteral("Dashboard: window, data model and pages"), 7200, true);
        image(project, QStringLiteral("Whiteboard after the planning call"), QColor(70, 130, 200), 3 * 3600);
        const NoteRecord done = note(project, QStringLiteral("Measure the reload after one change"), NoteType::task, 26 * 3600);
        notes.completeTask(done.id, true);
        note(app, QStringLiteral("Bookmarks toolbar hides on small windows"), NoteType::note, 3 * 86400);
        link(app, QStringLiteral("https://developer.mozilla.org/en-US/docs/Web/API"), QStringLiteral("developer.mozilla.org"),
             QString(), 9 * 86400, false);
        image(app, QString(), QColor(200, 120, 80), 15 * 86400);
        note(project, QStringLiteral("Open question: keep the hover state across reloads?"), NoteType::task, 40 * 86400);
    }

    // More images, some with long captions, in several contexts.
    void fillMedia()
    {
        const ContextRecord project = contexts.getOrCreateContext(samples::projectContext(QStringLiteral("tallowmark-linux")));
        const ContextRecord website = contexts.getOrCreateContext(samples::websiteContext(QStringLiteral("github.com")));
        const QColor skies[] = {QColor(70, 130, 200), QColor(200, 120, 80), QColor(90, 160, 110), QColor(150, 90, 190)};
        const char *captions[] = {
            "Sketch of the sidebar",
            "",
            "A caption long enough to need two lines on its card, and then some more words that are cut off",
            "Error dialog",
            "Release checklist photographed from the whiteboard",
            "",
            "Icon ideas",
        };
        int i = 0;
        for (const char *caption : captions) {
            image(i % 2 == 0 ? project : website, QString::fromUtf8(caption), skies[i % 4], 600 + i * 5400);
            ++i;
        }
    }

    // Many contexts of every kind, some with long titles, for the sidebar.
    void fillManyContexts()
    {
        for (int i = 0; i < 14; ++i) {
            const QString name = i % 5 == 0
                ? QStringLiteral("a-project-with-a-rather-long-name-number-%1").arg(i)
                : QStringLiteral("project-%1").arg(i);
            note(contexts.getOrCreateContext(samples::projectContext(name)), QStringLiteral("Note %1").arg(i),
                 NoteType::note, 60 * i);
        }
        for (const char *domain : {"developer.mozilla.org", "en.wikipedia.org", "very-long-subdomain.of-an-example-site.example.com"})
            note(contexts.getOrCreateContext(samples::websiteContext(QString::fromLatin1(domain))),
                 QStringLiteral("Read later"), NoteType::note, 9000);
        for (const char *app : {"Firefox", "Terminal", "Inkscape"})
            note(contexts.getOrCreateContext(samples::appContext(QString::fromLatin1(app))), QStringLiteral("Tip"),
                 NoteType::task, 12000);
    }

    // The page of the stored context with the key.
    void showContext(const QString &key)
    {
        for (const ContextRecord &record : contexts.listContexts()) {
            if (record.key == key)
                controller.setSelection(DashboardSidebarSelection::context(record.id));
        }
    }

    void fillLongTexts()
    {
        const ContextRecord longContext = contexts.getOrCreateContext(samples::projectContext(
            QStringLiteral("quarterly-planning-and-roadmap-for-the-infrastructure-team-and-everyone-else")));
        note(longContext,
             QStringLiteral("A note whose single line of text is far longer than the card can show, so it has to end "
                            "in an ellipsis instead of pushing the pills out of the card"),
             NoteType::note, 120);
        link(longContext, QStringLiteral("https://very-long-subdomain.of-an-example-site.example.com/a/path"),
             QStringLiteral("very-long-subdomain.of-an-example-site.example.com"),
             QStringLiteral("The page title of this link is long as well, and it must not run under the Open pill"),
             600, false);
        const NoteRecord task = note(longContext,
                                     QStringLiteral("A completed task with a long text is struck through and cut off "
                                                    "at the end of its line like every other card"),
                                     NoteType::task, 5000);
        notes.completeTask(task.id, true);
        notes.pinNote(task.id, true);
    }
};

// The desktop behind the window, to judge a translucent backdrop.
class DesktopHost final : public QWidget {
public:
    explicit DesktopHost(QWidget *content)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
        resize(1040, 700);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintLightDesktop(painter, rect());
    }
};

void hoverSidebarRow(DashboardRootView &root, int row)
{
    DashboardSidebarListView &list = root.sidebar().list();
    const QPointF point = list.rowBody(row).center();
    QMouseEvent move(QEvent::MouseMove, point, list.viewport()->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &move);
}

void hoverRow(DashboardRootView &root, int row)
{
    DashboardItemListView &list = root.itemPage().list();
    const QPointF point = list.cardBody(row).center();
    QMouseEvent move(QEvent::MouseMove, point, list.viewport()->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &move);
}

// A key pressed on a widget as the keyboard sends it.
void pressKey(QWidget &widget, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

} // namespace

bool renderDashboard(ImageCache &images, const QDir &out)
{
    struct Case {
        QString name;
        std::function<void(SampleDashboard &)> prepare;
        std::function<void(SampleDashboard &, DashboardRootView &)> afterShown;
        bool translucent = false;
        // Taller than the window's usual 700 to show a whole page that otherwise scrolls.
        int height = 0;
    };
    const auto full = [](SampleDashboard &sample) { sample.fill(); };
    const auto selectAndHover = [](SampleDashboard &sample, DashboardRootView &root) {
        sample.controller.selectItem(sample.controller.dashboardItems().at(2));
        hoverRow(root, 5);
    };
    const QList<Case> cases{
        {QStringLiteral("dashboard-all-memory-empty"), [](SampleDashboard &) {}, {}},
        {QStringLiteral("dashboard-all-memory"), full, selectAndHover},
        {QStringLiteral("dashboard-all-memory-translucent"), full, selectAndHover, true},
        {QStringLiteral("dashboard-tasks"), full,
         [](SampleDashboard &sample, DashboardRootView &) {
             sample.controller.setSelection(DashboardSidebarSelection::tasks());
         }},
        {QStringLiteral("dashboard-links"), full,
         [](SampleDashboard &sample, DashboardRootView &) {
             sample.controller.setSelection(DashboardSidebarSelection::links());
         }},
        {QStringLiteral("dashboard-long-texts"), [](SampleDashboard &sample) { sample.fillLongTexts(); },
         [](SampleDashboard &sample, DashboardRootView &root) {
             sample.controller.selectItem(sample.controller.dashboardItems().at(1));
             hoverRow(root, 2);
         }},
        {QStringLiteral("dashboard-unreadable-front"), full,
         [](SampleDashboard &sample, DashboardRootView &) {
             sample.controller.setNotice(PlatformTexts::text(
                 u"The app in front could not be read. Notes taken over it are filed under the file manager.", true));
         }},
        {QStringLiteral("dashboard-unreadable-front-context"), full,
         [](SampleDashboard &sample, DashboardRootView &) {
             sample.showContext(QStringLiteral("project:tallowmark-linux"));
             sample.controller.setNotice(PlatformTexts::text(
                 u"The app in front could not be read. Notes taken over it are filed under the file manager.", true));
         }},
        {QStringLiteral("dashboard-search-no-match"), full,
         [](SampleDashboard &sample, DashboardRootView &) {
             sample.controller.setGlobalSearchQuery(QStringLiteral("quarterly report"));
         }},
        {QStringLiteral("dashboard-search"), full,
         [](SampleDashboard &sample, DashboardRootView &) {
             sample.controller.setGlobalSearchQuery(QStringLiteral("dashboard"));
         }},
        {QStringLiteral("dashboard-error"), full,
         [](SampleDashboard &sample, DashboardRootView &) {
             sample.database.queue()->write([](DatabaseConnection &db) {
                 db.execute("CREATE TRIGGER refuse BEFORE UPDATE ON notes BEGIN SELECT RAISE(ABORT, 'refused'); END");
             });
             sample.controller.archiveItem(sample.controller.dashboardItems().front());
         }},
        // A damaged store: its sentence and "Recover" over what still reads.
        {QStringLiteral("dashboard-store-damaged"), full,
         [](SampleDashboard &sample, DashboardRootView &) {
             sample.controller.setStoreRecovery(&sample.storeRecovery);
             sample.database.queue()->markDamaged();
             QCoreApplication::processEvents();
         }},
        {QStringLiteral("dashboard-context"), full,
         [](SampleDashboard &sample, DashboardRootView &root) {
             sample.showContext(QStringLiteral("project:tallowmark-linux"));
             sample.controller.selectItem(sample.controller.dashboardItems().at(0));
             hoverSidebarRow(root, 1);
         }},
        {QStringLiteral("dashboard-context-tasks-search"), full,
         [](SampleDashboard &sample, DashboardRootView &) {
             sample.showContext(QStringLiteral("project:tallowmark-linux"));
             sample.controller.setContextFilter(DashboardItemFilter::tasks);
             sample.controller.setContextSearchQuery(QStringLiteral("the"));
         }},
        {QStringLiteral("dashboard-context-no-match"), full,
         [](SampleDashboard &sample, DashboardRootView &) {
             sample.showContext(QStringLiteral("domain:github.com"));
             sample.controller.setContextFilter(DashboardItemFilter::media);
         }},
        {QStringLiteral("dashboard-context-renaming"), full,
         [](SampleDashboard &sample, DashboardRootView &root) {
             sample.showContext(QStringLiteral("project:tallowmark-linux"));
             root.contextPage().header().renameButton().click();
         }},
        {QStringLiteral("dashboard-context-rename-refused"), full,
         [](SampleDashboard &sample, DashboardRootView &root) {
             sample.showContext(QStringLiteral("project:tallowmark-linux"));
             DashboardContextHeader &header = root.contextPage().header();
             header.renameButton().click();
             header.renameField().setText(QStringLiteral("   "));
             header.saveButton().click();
         }},
        {QStringLiteral("dashboard-context-long"), [](SampleDashboard &sample) { sample.fillLongTexts(); },
         [](SampleDashboard &sample, DashboardRootView &) {
             sample.controller.setSelection(DashboardSidebarSelection::context(sample.controller.data().contexts.at(0).id));
         }},
        {QStringLiteral("dashboard-sidebar-many"),
         [](SampleDashboard &sample) {
             sample.fill();
             sample.fillManyContexts();
         },
         [](SampleDashboard &sample, DashboardRootView &) {
             sample.showContext(QStringLiteral("project:a-project-with-a-rather-long-name-number-5"));
         }},
        {QStringLiteral("dashboard-media-empty"), [](SampleDashboard &) {},
         [](SampleDashboard &sample, DashboardRootView &) {
             sample.controller.setSelection(DashboardSidebarSelection::media());
         }},
        {QStringLiteral("dashboard-media"),
         [](SampleDashboard &sample) {
             sample.fill();
             sample.fillMedia();
         },
         [](SampleDashboard &sample, DashboardRootView &) {
             sample.controller.setSelection(DashboardSidebarSelection::media());
             const DashboardPage page = sample.controller.currentPage();
             sample.controller.selectItem(page.items.at(2));
         }},
        {QStringLiteral("dashboard-media-tall"),
         [](SampleDashboard &sample) {
             sample.fill();
             sample.fillMedia();
         },
         [](SampleDashboard &sample, DashboardRootView &) {
             sample.controller.setSelection(DashboardSidebarSelection::media());
             sample.controller.selectItem(sample.controller.currentPage().items.at(1));
         },
         false, 900},
        {QStringLiteral("dashboard-media-first"), full,
         [](SampleDashboard &sample, DashboardRootView &) {
             sample.controller.setSelection(DashboardSidebarSelection::media());
         }},
        {QStringLiteral("dashboard-media-no-match"), full,
         [](SampleDashboard &sample, DashboardRootView &) {
             sample.controller.setSelection(DashboardSidebarSelection::media());
             sample.controller.setGlobalSearchQuery(QStringLiteral("quarterly"));
         }},
        // The focus ring on each kind of control, as Tab puts it there.
        {QStringLiteral("dashboard-focus-sidebar"), full,
         [](SampleDashboard &, DashboardRootView &root) { focusByKeyboard(root.sidebar().list()); }},
        {QStringLiteral("dashboard-focus-search"), full,
         [](SampleDashboard &, DashboardRootView &root) { focusByKeyboard(root.sidebar().searchField().field()); }},
        {QStringLiteral("dashboard-focus-list"), full,
         [](SampleDashboard &sample, DashboardRootView &root) {
             sample.controller.selectItem(sample.controller.dashboardItems().at(2));
             focusByKeyboard(root.itemPage().list());
         }},
        // Return on the focused card edits it where it stands; Escape gives the keyboard back to the card.
        {QStringLiteral("dashboard-focus-list-editing"), full,
         [](SampleDashboard &sample, DashboardRootView &root) {
             sample.controller.selectItem(sample.controller.dashboardItems().at(1));
             focusByKeyboard(root.itemPage().list());
             pressKey(root.itemPage().list(), Qt::Key_Return);
         }},
        {QStringLiteral("dashboard-focus-list-after-edit"), full,
         [](SampleDashboard &sample, DashboardRootView &root) {
             sample.controller.selectItem(sample.controller.dashboardItems().at(1));
             DashboardItemListView &list = root.itemPage().list();
             focusByKeyboard(list);
             pressKey(list, Qt::Key_Return);
             if (list.editor())
                 pressKey(*list.editor(), Qt::Key_Escape);
         }},
        {QStringLiteral("dashboard-focus-media-grid"),
         [](SampleDashboard &sample) {
             sample.fill();
             sample.fillMedia();
         },
         [](SampleDashboard &sample, DashboardRootView &root) {
             sample.controller.setSelection(DashboardSidebarSelection::media());
             sample.controller.selectItem(sample.controller.currentPage().items.at(1));
             focusByKeyboard(root.mediaPage().grid());
         }},
        {QStringLiteral("dashboard-focus-caption"),
         [](SampleDashboard &sample) {
             sample.fill();
             sample.fillMedia();
         },
         [](SampleDashboard &sample, DashboardRootView &root) {
             sample.controller.setSelection(DashboardSidebarSelection::media());
             focusByKeyboard(root.mediaPage().pane().captionEditor());
         }},
        {QStringLiteral("dashboard-focus-button"),
         [](SampleDashboard &sample) {
             sample.fill();
             sample.fillMedia();
         },
         [](SampleDashboard &sample, DashboardRootView &root) {
             sample.controller.setSelection(DashboardSidebarSelection::media());
             if (QAbstractButton *button = root.mediaPage().pane().button(DashboardTr::tr("Save Caption")))
                 focusByKeyboard(*button);
         }},
        {QStringLiteral("dashboard-context-not-found"), full,
         [](SampleDashboard &sample, DashboardRootView &) {
             sample.controller.setSelection(DashboardSidebarSelection::context(QStringLiteral("gone")));
         }},
    };

    bool ok = true;
    for (const Case &c : cases) {
        ViewEnvironment::setTranslucentWindows(c.translucent);
        SampleDashboard sample;
        c.prepare(sample);
        // Back at the present: left at the oldest sample's age, every newer item would date from after
        // "now", and the lists order such items by how many seconds the filling happened to take.
        sample.clock.setAge(0);
        sample.controller.appear(std::nullopt);
        auto *root = new DashboardRootView(sample.controller, images, sample.contextIcons, [] {});
        DesktopHost host(root);
        if (c.height > 0)
            host.resize(host.width(), c.height);
        settle(host, images);
        if (c.afterShown)
            c.afterShown(sample, *root);
        sample.contextIcons.lookUpAll();
        ok = save(host, images, out, c.name) && ok;
    }
    ViewEnvironment::setTranslucentWindows(false);
    return ok;
}

} // namespace tallowmark::renders
