#pragma once

#include "capture/ActiveAppService.h"
#include "capture/AppExclusionService.h"
#include "capture/AppIconService.h"
#include "capture/BrowserAutomationPermissionService.h"
#include "capture/BrowserContextService.h"
#include "capture/LinkMetadataService.h"
#include "capture/PermissionService.h"
#include "capture/ProjectContextResolver.h"
#include "capture/VSCodeProfiles.h"
#include "capture/WebsiteIconService.h"
#include "capture/WindowTitleService.h"
#include "capture/WorkspaceFileManagerLocator.h"
#include "platform/Clock.h"
#include "platform/FileDialogs.h"
#include "platform/FileManager.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "store/AttachmentRepository.h"
#include "store/ContextRepository.h"
#include "store/DatabaseManager.h"
#include "store/MediaStorageService.h"
#include "store/MemoryChangeNotifier.h"
#include "store/NoteRepository.h"
#include "store/ProjectRepository.h"
#include "store/StoreRecoveryAction.h"
#include "store/StoreUpkeep.h"
#include "transfer/ExportService.h"
#include "transfer/ImportService.h"
#include "transfer/TransferPool.h"

namespace tallowmark {

// The composition root: the long-lived objects of one run, built once at start-up from the
// platform's real objects and handed to windows and controllers by reference. Besides tests, the
// only code that calls shared(), standard() and system(); everything it builds receives its
// collaborators through its constructor. Build it on the main thread once the application object
// exists; destroying it ends the transfers before anything they use goes.
class AppServices final {
public:
    AppServices();
    ~AppServices();

    AppServices(const AppServices &) = delete;
    AppServices &operator=(const AppServices &) = delete;

    // Process-wide instances (made once, never destroyed).
    const Clock &clock;
    UserDefaults &userDefaults;
    FileManager &fileManager;
    Workspace &workspace;
    FileDialogs &fileDialogs;
    DatabaseManager &database;
    MemoryChangeNotifier &memoryChanges;
    MediaStorageService &mediaStorage;
    WebsiteIconService &websiteIcons;
    LinkMetadataService &linkMetadata;
    BrowserAutomationPermissionService &browserAutomationPermission;

    // The store.
    ContextRepository contexts;
    NoteRepository notes;
    AttachmentRepository attachments;
    ProjectRepository projects;
    // "Recover" for a damaged store, offered by the card and the dashboard.
    StoreRecoveryAction storeRecovery;
    // The store's whole-file check when it is due and its search index's build, in the background.
    StoreUpkeep storeUpkeep;

    // Capture.
    PermissionService permissions;
    WindowTitleService windowTitles;
    AppIconService appIcons;
    VSCodeProfiles editorProfiles;
    ProjectContextResolver projectContexts;
    BrowserContextService browserContexts;
    AppExclusionService appExclusion;
    WorkspaceFileManagerLocator fileManagerLocator;
    ActiveAppService activeApp;

    // Told on the main thread, once at a start whose sweep moved images no item named into
    // "Removed Media", with how many it moved. Set it right after construction.
    std::function<void(int images)> onMediaMovedAside;

    // Backup, export and import.
    TransferPool transfers;
    ExportService exporter;
    ImportService importer;

private:
    // Images whose rows name a data folder that moved are found where they lie now; with `sweep`, what
    // a killed image save left is cleared too. On a worker.
    void upkeepImages(bool sweep);
};

} // namespace tallowmark
