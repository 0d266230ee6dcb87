#pragma once

#include "capture/LinkMetadataService.h"
#include "capture/WebsiteIconService.h"
#include "overlay/OverlayWindowController.h"
#include "platform/FileManager.h"
#include "store/DatabaseConnection.h"
#include "store/DatabaseQueue.h"
#include "store/MediaStorageService.h"
#include "support/FakeHttpClient.h"
#include "support/FakeOverlayContextSource.h"
#include "support/FakePanelSurface.h"
#include "support/FakePasteboard.h"
#include "support/FakePointerAndScreens.h"
#include "support/FakeWorkspace.h"
#include "support/MediaImageFixtures.h"
#include "support/QtPrinters.h"
#include "support/TemporaryStore.h"
#include "support/VerboseLogCapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tallowmark {

// The media storage, whose image stores the test can hold and finish by hand.
class HeldMediaStorage final : public MediaStorageService {
public:
    using MediaStorageService::MediaStorageService;

    QFuture<StoredMediaFile> storeImage(const ClipboardImagePayload &payload, const QString &noteId) override
    {
        if (!holdStores)
            return MediaStorageService::storeImage(payload, noteId);
        held.push_back({payload, noteId, std::make_unique<QPromise<StoredMediaFile>>()});
        held.back().promise->start();
        return held.back().promise->future();
    }

    // Lets the held store at the index do its real work and hands its outcome on.
    void release(std::size_t index)
    {
        Held &store = held.at(index);
        try {
            store.promise->addResult(MediaStorageService::storeImage(store.payload, store.noteId).result());
        } catch (...) {
            store.promise->setException(std::current_exception());
        }
        store.promise->finish();
    }
    // errorCode: the system's error number the failure carries (ENOSPC for a full disk).
    void fail(std::size_t index, const QString &reason, int errorCode = 0)
    {
        Held &store = held.at(index);
        store.promise->setException(std::make_exception_ptr(FileManagerError(reason.toStdString(), errorCode)));
        store.promise->finish();
    }

    struct Held {
        ClipboardImagePayload payload;
        QString noteId;
        std::unique_ptr<QPromise<StoredMediaFile>> promise;
    };
    bool holdStores = false;
    std::vector<Held> held;
};

// The services of an overlay controller: a real store in a temporary folder, a fake capture service,
// icon and title services that never reach the network.
struct OverlayTestServices {
    OverlayTestServices()
        : fileManager(store.applicationSupportBase())
        , icons(fileManager, http)
        , links(http, icons)
        , media(fileManager)
    {
    }

    OverlayWindowController::Services services(PointerAndScreens &screens, PanelFactory &panels)
    {
        return {source, *store.contexts, *store.notes, *store.attachments, *store.projects, media, links, icons,
                screens, panels, pasteboard, workspace, keptDraftsFallbackFolder};
    }

    // Where drafts go when the store's folder cannot be written; none unless a test gives one.
    std::optional<QString> keptDraftsFallbackFolder;

    TemporaryStore store;
    FileManager fileManager;
    FakeHttpClient http;
    WebsiteIconService icons;
    LinkMetadataService links;
    HeldMediaStorage media;
    FakeOverlayContextSource source;
    FakePasteboard pasteboard;
    FakeWorkspace workspace;
};

// The overlay controller over fake panels, a fake capture service and fake screens, on a real store
// in a temporary folder. Log lines are recorded.
class OverlayControllerFixture : public testing::Test, protected OverlayTestServices {
protected:
    // A 1440 x 900 screen whose top 25 are a panel bar, and a second one to its right.
    static ScreenGeometry mainScreen()
    {
        return {QStringLiteral("Main"), QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 875)};
    }
    static ScreenGeometry sideScreen()
    {
        return {QStringLiteral("Side"), QRectF(1440, 0, 1280, 1024), QRectF(1440, 0, 1280, 1024)};
    }

    OverlayControllerFixture()
    {
        screens.attached = {mainScreen(), sideScreen()};
        screens.main = mainScreen();
        screens.pointer = QPointF(300, 300);
        source.current = app(QStringLiteral("com.example.editor"), QStringLiteral("Editor"));
        makeController();
    }

    void makeController()
    {
        OverlayWindowController::Callbacks callbacks{[this] { ++dashboardRequests; }, [this] { ++settingsRequests; },
                                                     [this] { ++hides; },
                                                     [this](MediaPreviewContent content) {
                                                         previewContents.push_back(std::move(content));
                                                         return new QWidget;
                                                     }};
        controller = std::make_unique<OverlayWindowController>(services(screens, panels), callbacks);
        // The current context arrives one turn after construction.
        QCoreApplication::processEvents();
    }

    static ResolvedContext app(const QString &bundleIdentifier, const QString &name)
    {
        return TemporaryStore::resolved(QStringLiteral("app:") + bundleIdentifier, name, AppContextType::app,
                                        bundleIdentifier, name);
    }
    static ResolvedContext own() { return app(QStringLiteral("com.tallowmark.app"), QStringLiteral("TallowMark")); }
    static ResolvedContext project(const QString &name)
    {
        ResolvedContext context = TemporaryStore::resolved(QStringLiteral("project:") + name, name,
                                                           AppContextType::project, QStringLiteral("code"),
                                                           QStringLiteral("Visual Studio Code"));
        context.displaySubtitle = QStringLiteral("Project");
        return context;
    }

    bool open(const std::optional<ResolvedContext> &locked,
              const std::optional<ResolvedContext> &live = std::nullopt,
              OverlayTriggerSource trigger = OverlayTriggerSource::globalShortcut,
              std::optional<HotCorner> triggeredBy = std::nullopt,
              const std::optional<ScreenGeometry> &screen = std::nullopt)
    {
        const bool opened = controller->openOverlay(locked, live, trigger, HotCorner::bottomRight, triggeredBy, screen, 0);
        settle();
        return opened;
    }

    // Lets the controller's one-turn-later work run, and the store's worker finish the writes given
    // to it then, unless the test holds the store's worker back.
    void settle()
    {
        QCoreApplication::processEvents();
        if (settleWaitsForTheStoresWorker && controller)
            controller->finishStoreWork();
    }
    bool settleWaitsForTheStoresWorker = true;

    QStringList overlayLines() const { return log.linesWith(QStringLiteral("[TallowMarkOverlay]")); }
    int linesContaining(const QString &text) const
    {
        int count = 0;
        for (const QString &line : overlayLines())
            count += line.contains(text) ? 1 : 0;
        return count;
    }

    FakePanelSurface &panel() const { return *panels.overlayPanel; }

    // One number read from the store.
    int count(const char *sql)
    {
        return static_cast<int>(store.manager->queue()->read(
            [&](DatabaseConnection &db) { return db.fetchInteger(sql).value_or(-1); }));
    }

    // "Attachments" or "Thumbnails" of the application-support folder, made when missing.
    QString mediaFolder(const char *name) const
    {
        const QString path = store.applicationSupportBase() + QStringLiteral("/TallowMark/") + QLatin1String(name);
        QDir().mkpath(path);
        return path;
    }

    // A media item of the card's stored context whose attachment row names the path and the size; a
    // 10 by 10 image is written there unless told not to. The card's lists are read again.
    NoteRecord addImage(const QString &path, std::optional<qint64> width = 10, std::optional<qint64> height = 10,
                        bool write = true, const std::optional<QString> &thumbnail = std::nullopt)
    {
        if (write) {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(MediaImageFixtures::encoded(MediaImageFixtures::twoColourImage({10, 10}, Qt::red, Qt::blue),
                                                   "png"));
        }
        const QString contextId = controller->databaseContext()->id;
        store.clock.advance(1);
        const NoteRecord item = store.notes->createMedia(contextId, QFileInfo(path).fileName());
        store.attachments->createAttachment(item.id, contextId, path, thumbnail, QStringLiteral("image/png"), width,
                                            height, 100);
        controller->loadItemsForCurrentDatabaseContext(false);
        return item;
    }

    VerboseLogCapture log;
    FakePointerAndScreens screens;
    FakePanelFactory panels;
    int dashboardRequests = 0;
    int settingsRequests = 0;
    int hides = 0;
    // What the media preview panel was given to show, in order.
    std::vector<MediaPreviewContent> previewContents;
    std::unique_ptr<OverlayWindowController> controller;
};

} // namespace tallowmark
