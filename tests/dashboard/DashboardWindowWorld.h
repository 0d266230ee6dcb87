#pragma once

#include "capture/AppIconService.h"
#include "dashboard/DashboardWindowController.h"
#include "platform/FileManager.h"
#include "store/MediaStorageService.h"
#include "capture/WebsiteIconService.h"
#include "support/FakeHttpClient.h"
#include "support/FakePasteboard.h"
#include "support/FakeWorkspace.h"
#include "support/InMemoryUserDefaults.h"
#include "support/TemporaryStore.h"
#include "views/ImageCache.h"

#include <functional>
#include <memory>

namespace tallowmark {

// What the dashboard window needs, over a real store with the clipboard and desktop faked.
struct DashboardWindowWorld {
    TemporaryStore store;
    FileManager &fileManager = store.fileManager;
    MediaStorageService mediaStorage{fileManager};
    FakePasteboard pasteboard;
    FakeWorkspace workspace;
    FakeHttpClient http;
    WebsiteIconService websiteIcons{fileManager, http};
    AppIconService appIcons{fileManager, workspace, websiteIcons};
    ImageCache images;
    InMemoryUserDefaults settings;
    bool verbose = false;
    bool metUnreadableFrontmost = false;
    int settingsRequests = 0;
    int storeMemoryReleases = 0;
    int windowsBuilt = 0;

    std::unique_ptr<DashboardWindowController> makeController()
    {
        return std::make_unique<DashboardWindowController>(
            DashboardServices{*store.contexts, *store.notes, *store.attachments, store.changes,
                              pasteboard, workspace, mediaStorage, images, appIcons, settings,
                              [this] { return verbose; }, [this] { return metUnreadableFrontmost; },
                              [this] { ++storeMemoryReleases; }, [this](QWidget &) { ++windowsBuilt; }},
            [this] { ++settingsRequests; });
    }
};

} // namespace tallowmark
