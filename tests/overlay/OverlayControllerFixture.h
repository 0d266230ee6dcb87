#pragma once

#include "capture/LinkMetadataService.h"
#include "capture/WebsiteIconService.h"
#include "overlay/OverlayWindowController.h"
#include "platform/FileManager.h"
#include "store/MediaStorageService.h"
#include "support/FakeHttpClient.h"
#include "support/FakeOverlayContextSource.h"
#include "support/FakePanelSurface.h"
#include "support/FakePointerAndScreens.h"
#include "support/QtPrinters.h"
#include "support/TemporaryStore.h"
#include "support/VerboseLogCapture.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace tallowmark {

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
        return {source, *store.contexts, *store.notes, *store.attachments, *store.projects,
                media,  links,           icons,        screens,            panels};
    }

    TemporaryStore store;
    FileManager fileManager;
    FakeHttpClient http;
    WebsiteIconService icons;
    LinkMetadataService links;
    MediaStorageService media;
    FakeOverlayContextSource source;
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
                                                     [this] { ++hides; }};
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

    // Lets the controller's one-turn-later work run.
    static void settle() { QCoreApplication::processEvents(); }

    QStringList overlayLines() const { return log.linesWith(QStringLiteral("[TallowMarkOverlay]")); }
    int linesContaining(const QString &text) const
    {
        int count = 0;
        for (const QString &line : overlayLines())
            count += line.contains(text) ? 1 : 0;
        return count;
    }

    FakePanelSurface &panel() const { return *panels.overlayPanel; }

    VerboseLogCapture log;
    FakePointerAndScreens screens;
    FakePanelFactory panels;
    int dashboardRequests = 0;
    int settingsRequests = 0;
    int hides = 0;
    std::unique_ptr<OverlayWindowController> controller;
};

} // namespace tallowmark
