#include "app/AppServices.h"

#include "platform/AccessibilityTrust.h"
#include "platform/BrowserAccessibility.h"
#include "platform/SystemSettingsOpener.h"
#include "platform/WindowList.h"
#include "store/AttachmentFileLocation.h"
#include "store/MediaLeftoverSweep.h"
#include "store/StoreProblem.h"
#include "store/TallowMarkReleaseConfiguration.h"
#include "transfer/TransferDestination.h"

#include <QStandardPaths>

namespace tallowmark {

AppServices::AppServices()
    : clock(Clock::system())
    , userDefaults(UserDefaults::standard())
    , fileManager(FileManager::defaultManager())
    , workspace(Workspace::shared())
    , fileDialogs(FileDialogs::standard())
    , database(DatabaseManager::shared())
    , memoryChanges(MemoryChangeNotifier::shared())
    , mediaStorage(MediaStorageService::shared())
    , websiteIcons(WebsiteIconService::shared())
    , linkMetadata(LinkMetadataService::shared())
    , browserAutomationPermission(BrowserAutomationPermissionService::shared())
    , contexts(database, clock)
    , notes(database, memoryChanges, clock)
    , attachments(database, clock)
    , projects(database, clock)
    , storeRecovery(database, memoryChanges)
    , storeUpkeep(database, memoryChanges, clock)
    , permissions(userDefaults, AccessibilityTrust::shared(), SystemSettingsOpener::shared())
    , windowTitles(permissions, WindowList::shared(), clock)
    , appIcons(fileManager, workspace, websiteIcons)
    , editorProfiles(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
    , projectContexts(&editorProfiles)
    , browserContexts(browserAutomationPermission, websiteIcons, BrowserAccessibility::shared(), WindowList::shared(),
                      clock)
    , fileManagerLocator(workspace)
    , activeApp({appIcons, permissions, windowTitles, projectContexts, browserContexts, appExclusion, workspace,
                 fileManagerLocator, clock})
    , exporter(database, fileManager, fileDialogs, transfers, clock)
    , importer(database, fileManager, fileDialogs, transfers)
{
    // SQLite's check of the whole file reads every page: it runs when it is due (after a run that did
    // not end cleanly, and weekly), at the lowest priority. On a store it found whole, what a killed
    // image save left is cleared, under the data folder's lock so that no save (of this run or another
    // program's) is taken for a leftover. The search index takes in what waits for it meanwhile.
    storeUpkeep.start([this] { upkeepImages(true); });
    // The images of a data folder restored under another home are found where they lie now.
    transfers.start([this](const std::stop_token &) {
        // Damage found at an earlier run is known again without a check.
        database.recallKeptDamage();
        const std::shared_ptr<DatabaseQueue> queue = database.queue();
        try {
            if (queue && !database.problem()
                && AttachmentFileLocation::newestLooksMoved(
                    *queue, TallowMarkReleaseConfiguration::applicationSupportURL(fileManager)))
                upkeepImages(false);
        } catch (const std::exception &) {
            // Looked at again at the next start.
        }
    });
    // A store another program held locked at the start was given up at once, so that the tray and
    // the shortcut come up; a worker opens it as soon as the lock goes.
    if (database.problem() == StoreProblem::busy) {
        transfers.start([this](const std::stop_token &stop) {
            while (!stop.stop_requested() && !database.waitsStopped()) {
                try {
                    database.waitUntilUnlocked();
                    return;
                } catch (const std::exception &error) {
                    if (storeProblemOf(error) != StoreProblem::busy)
                        return;
                }
            }
        });
    }
    // An import the last run did not finish left its copies in the data folder; free that space. An
    // export it ended mid-way may have left the former backup under a hidden name: put it back.
    transfers.start([this](const std::stop_token &) {
        TransferDestination::restoreInterruptedReplacements(fileManager);
        try {
            importer.removeLeftoversOfUnfinishedImports();
        } catch (const std::exception &) {
            // The store is unavailable; the next import sweeps once it can.
        }
    });
}

AppServices::~AppServices()
{
    activeApp.stopMonitoring();
    storeUpkeep.stop();
    transfers.stopAndWait();
}

void AppServices::upkeepImages(bool sweep)
{
    const std::shared_ptr<DatabaseQueue> queue = database.queue();
    if (!queue || database.problem())
        return;
    try {
        const qint64 moved = AttachmentFileLocation::rebaseMovedPaths(
            *queue, TallowMarkReleaseConfiguration::applicationSupportURL(fileManager));
        const std::optional<MediaLeftoverSweep::Result> swept =
            sweep ? MediaLeftoverSweep::sweep(*queue, fileManager, clock) : std::nullopt;
        if (moved > 0 || (swept && swept->itemsRecovered > 0))
            QMetaObject::invokeMethod(&memoryChanges, [this] { memoryChanges.post(nullptr); }, Qt::QueuedConnection);
        if (const int movedAside = swept ? swept->temporaryFilesMoved + swept->unnamedFilesMoved : 0; movedAside > 0) {
            QMetaObject::invokeMethod(
                &memoryChanges,
                [this, movedAside] {
                    if (onMediaMovedAside)
                        onMediaMovedAside(movedAside);
                },
                Qt::QueuedConnection);
        }
    } catch (const std::exception &) {
        // Tried again at the next start; the exports find the images by name meanwhile.
    }
}

} // namespace tallowmark
