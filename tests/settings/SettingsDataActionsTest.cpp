#include "SettingsFixture.h"

#include "overlay/HotCornerSettings.h"
#include "platform/FileManager.h"
#include "settings/LocalDataFolders.h"
#include "settings/SettingsKeys.h"
#include "store/NoteType.h"
#include "store/StoreProblem.h"
#include "store/TallowMarkDatabaseError.h"
#include "support/QtPrinters.h"
#include "support/RecordingSystemLog.h"
#include "support/ScriptedFileManager.h"
#include "support/TestFiles.h"
#include "transfer/TallowMarkImportError.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

using namespace tallowmark;
using namespace tallowmark::settingstest;

namespace tallowmark {

void PrintTo(const StorageSummary &summary, std::ostream *os)
{
    *os << "{database=" << summary.databaseBytes << ", attachments=" << summary.attachmentsBytes
        << ", thumbnails=" << summary.thumbnailBytes << ", favicons=" << summary.faviconBytes
        << ", appIcons=" << summary.appIconBytes << "}";
}

} // namespace tallowmark

namespace {

class SettingsDataActionsTest : public SettingsFixture {
protected:
    QString support(const QString &relative) const { return store.support(relative); }
    QString outside(const QString &relative) const { return m_outside.filePath(relative); }
    qint64 databaseBytes() const { return QFileInfo(store.databasePath()).size(); }
    QStringList entries(const QString &folder) const
    {
        return QDir(support(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                                               QDir::Name);
    }
    bool lineLogged(const QString &line) const
    {
        return log.standardOutput().contains(QStringLiteral("[TallowMarkSettings] ") + line);
    }

    // One of everything in the tables.
    void fillTables()
    {
        const ContextRecord context = store.makeContext(QStringLiteral("app:com.example.app"));
        const NoteRecord note = store.notes->createNote(context.id, QStringLiteral("Remember"), NoteType::note);
        store.attachments->createAttachment(note.id, context.id, support(QStringLiteral("Attachments/a.png")),
                                            std::nullopt, QStringLiteral("image/png"), 1, 1, 5);
        const ProjectRecord project = store.projects->getOrCreateProject(QStringLiteral("Tallow"));
        store.projects->linkContextToProject(context.id, project.id);
    }
    qint64 storedRows()
    {
        qint64 rows = 0;
        for (const char *table : {"contexts", "notes", "attachments", "projects", "context_project_links"})
            rows += store.count(table);
        return rows;
    }

    RecordingSystemLog log;
    QTemporaryDir m_outside;
};

// Transfers that finish at once with the given outcome.
template <typename T>
TransferOutcome<std::optional<T>> failed(const char *message)
{
    return std::unexpected(std::make_exception_ptr(std::runtime_error(message)));
}

template <typename T, typename Error>
TransferOutcome<std::optional<T>> failedWith(const Error &error)
{
    return std::unexpected(std::make_exception_ptr(error));
}

} // namespace

TEST_F(SettingsDataActionsTest, TheSummaryCountsRegularFilesOfEachFolderAndNothingHiddenOrLinked)
{
    writeFile(support(QStringLiteral("Attachments/a.png")), QByteArray(100, 'a'));
    writeFile(support(QStringLiteral("Attachments/2025/b.png")), QByteArray(50, 'b'));
    writeFile(support(QStringLiteral("Attachments/.DS_Store")), QByteArray(30, 'h'));
    writeFile(support(QStringLiteral("Attachments/.hidden/c.png")), QByteArray(20, 'c'));
    writeFile(outside(QStringLiteral("big/file")), QByteArray(4000, 'o'));
    ASSERT_TRUE(QFile::link(outside(QStringLiteral("big")), support(QStringLiteral("Attachments/linked-folder"))));
    ASSERT_TRUE(QFile::link(outside(QStringLiteral("big/file")), support(QStringLiteral("Attachments/linked-file"))));
    QDir().mkpath(support(QStringLiteral("FaviconCache")));
    writeFile(support(QStringLiteral("AppIconCache/com.example.app.png")), QByteArray(7, 'i'));

    const StorageSummary expected{databaseBytes(), 150, 0, 0, 7};
    ASSERT_GT(expected.databaseBytes, 0);
    EXPECT_TRUE(summaryBecomes(expected)) << testing::PrintToString(service().storageSummary());

    // Measured again on request, as a whole.
    writeFile(support(QStringLiteral("Thumbnails/t.png")), QByteArray(9, 't'));
    QSignalSpy changed(&service(), &SettingsService::storageSummaryChanged);
    service().refreshStorageSummary();
    EXPECT_TRUE(summaryBecomes({expected.databaseBytes, 150, 9, 0, 7}));
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(SettingsDataActionsTest, MeasuringWithoutADataFolderCountsOnlyTheDatabase)
{
    const LocalDataFolders::Locations nothing;
    EXPECT_EQ(LocalDataFolders::measure(nothing), StorageSummary{});
    EXPECT_EQ(LocalDataFolders::directorySize(outside(QStringLiteral("missing"))), 0);

    ScriptedFileManager noSupport(store.applicationSupportBase());
    noSupport.withoutApplicationSupport = true;
    files = &noSupport;
    writeFile(support(QStringLiteral("Attachments/a.png")), QByteArray(100, 'a'));
    EXPECT_TRUE(summaryBecomes({databaseBytes(), 0, 0, 0, 0}));

    service().revealDataFolder();
    EXPECT_EQ(service().lastActionMessage(), QStringLiteral("Local data folder is unavailable."));
    EXPECT_TRUE(service().lastActionFailed());
    EXPECT_TRUE(workspace.revealedPaths.isEmpty());

    service().clearFaviconCache();
    EXPECT_EQ(service().lastActionMessage(), QStringLiteral("Favicon cache is unavailable."));
    EXPECT_TRUE(service().lastActionFailed());
}

TEST_F(SettingsDataActionsTest, ClearingACacheEmptiesOnlyItsFolderAndNeverWhatALinkNames)
{
    struct Case {
        std::function<void(SettingsService &)> clear;
        const char *folder;
        const char *label;
        const char *message;
    };
    const Case cases[] = {
        {[](SettingsService &s) { s.clearFaviconCache(); }, "FaviconCache", "Favicon cache", "Cleared favicon cache."},
        {[](SettingsService &s) { s.clearAppIconCache(); }, "AppIconCache", "App icon cache", "Cleared app icon cache."},
        {[](SettingsService &s) { s.clearThumbnailCache(); }, "Thumbnails", "Thumbnail cache",
         "Cleared thumbnail cache."},
    };
    SettingsKeys::developerModeEnabled.write(defaults, true);
    writeFile(support(QStringLiteral("Attachments/a.png")), QByteArray(100, 'a'));
    writeFile(outside(QStringLiteral("theirs/file")), "kept");
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.folder);
        const QString folder = QString::fromLatin1(testCase.folder);
        writeFile(support(folder + QStringLiteral("/x.png")), QByteArray(10, 'x'));
        writeFile(support(folder + QStringLiteral("/.hidden")), "h");
        writeFile(support(folder + QStringLiteral("/sub/y.png")), "y");
        ASSERT_TRUE(QFile::link(outside(QStringLiteral("theirs")), support(folder + QStringLiteral("/linked-folder"))));
        ASSERT_TRUE(QFile::link(outside(QStringLiteral("theirs/file")), support(folder + QStringLiteral("/linked-file"))));

        testCase.clear(service());
        EXPECT_EQ(service().lastActionMessage(), QString::fromUtf8(testCase.message));
        EXPECT_FALSE(service().lastActionFailed());
        EXPECT_TRUE(QFileInfo(support(folder)).isDir());
        EXPECT_EQ(entries(folder), QStringList());
        EXPECT_EQ(readFile(outside(QStringLiteral("theirs/file"))), QByteArray("kept"));
        EXPECT_EQ(entries(QStringLiteral("Attachments")), QStringList{QStringLiteral("a.png")});
        EXPECT_TRUE(lineLogged(QStringLiteral("cache cleared label=%1 path=%2")
                                   .arg(QString::fromLatin1(testCase.label), support(folder))));
    }
    EXPECT_TRUE(summaryBecomes({databaseBytes(), 100, 0, 0, 0}));

    // A folder that is not there is already clear.
    QDir(support(QStringLiteral("Thumbnails"))).removeRecursively();
    service().clearThumbnailCache();
    EXPECT_EQ(service().lastActionMessage(), QStringLiteral("Cleared thumbnail cache."));
    EXPECT_FALSE(QFileInfo::exists(support(QStringLiteral("Thumbnails"))));
}

TEST_F(SettingsDataActionsTest, ACacheFolderThatIsALinkIsNotEmptied)
{
    writeFile(outside(QStringLiteral("icons/keep.png")), "kept");
    QDir().mkpath(support(QString()));
    ASSERT_TRUE(QFile::link(outside(QStringLiteral("icons")), support(QStringLiteral("AppIconCache"))));

    service().clearAppIconCache();
    EXPECT_EQ(service().lastActionMessage(), QStringLiteral("Couldn’t clear app icon cache. Try again."));
    EXPECT_TRUE(service().lastActionFailed());
    EXPECT_EQ(readFile(outside(QStringLiteral("icons/keep.png"))), QByteArray("kept"));
    EXPECT_TRUE(QFileInfo(support(QStringLiteral("AppIconCache"))).isSymLink());
}

TEST_F(SettingsDataActionsTest, AFileThatCannotBeRemovedStopsTheClearing)
{
    ScriptedFileManager failing(store.applicationSupportBase());
    failing.failRemove = ScriptedFileManager::named(QStringLiteral("stuck.png"));
    files = &failing;
    for (const char *name : {"a.png", "b.png", "stuck.png", "c.png"})
        writeFile(support(QStringLiteral("FaviconCache/") + QString::fromLatin1(name)), "f");
    const QStringList listed = failing.contentsOfDirectory(support(QStringLiteral("FaviconCache")));

    service().clearFaviconCache();
    EXPECT_EQ(service().lastActionMessage(), QStringLiteral("Couldn’t clear favicon cache. Try again."));
    EXPECT_TRUE(service().lastActionFailed());
    EXPECT_TRUE(lineLogged(QStringLiteral("cache clear failed label=Favicon cache error=disk full")));
    // What was listed before the stuck file is gone, the rest stays.
    const QStringList left = listed.mid(listed.indexOf(QStringLiteral("stuck.png")));
    QStringList remaining = entries(QStringLiteral("FaviconCache"));
    QStringList expected = left;
    remaining.sort();
    expected.sort();
    EXPECT_EQ(remaining, expected);
}

TEST_F(SettingsDataActionsTest, RevealingShowsTheDataFolderInTheFileManager)
{
    service().revealDataFolder();
    EXPECT_EQ(workspace.revealedPaths, QStringList{support(QString())});
    EXPECT_EQ(service().lastActionMessage(), QStringLiteral("Revealed TallowMark data in the file manager."));
    EXPECT_FALSE(service().lastActionFailed());
}

// What the start-up sweep moved aside is counted with the day of its latest move, opened in the file
// manager and emptied for good: only inside the folder, never what a link there names.
TEST_F(SettingsDataActionsTest, RemovedMediaIsCountedOpenedAndEmptied)
{
    writeFile(support(QStringLiteral("Removed Media/2026-03-02/Attachments/a.png")), "a");
    writeFile(support(QStringLiteral("Removed Media/2026-03-14/Attachments/b.png")), "b");
    writeFile(support(QStringLiteral("Removed Media/2026-03-14/Thumbnails/b.png")), "t");
    writeFile(outside(QStringLiteral("kept.png")), "k");
    ASSERT_TRUE(QFile::link(outside(QStringLiteral("kept.png")), support(QStringLiteral("Removed Media/2026-03-14/linked.png"))));
    service().refreshStorageSummary();
    const RemovedMediaSummary moved{3, QDate(2026, 3, 14)};
    EXPECT_TRUE(QTest::qWaitFor([&] { return service().removedMedia() == moved; }, 10000)) << service().removedMedia().images;

    service().openRemovedMedia();
    EXPECT_EQ(workspace.openedURLs, QList<QUrl>{QUrl::fromLocalFile(support(QStringLiteral("Removed Media")))});

    service().emptyRemovedMedia();
    EXPECT_EQ(service().lastActionMessage(), QStringLiteral("Emptied Removed Media."));
    EXPECT_FALSE(service().lastActionFailed());
    EXPECT_TRUE(entries(QStringLiteral("Removed Media")).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(outside(QStringLiteral("kept.png"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return service().removedMedia() == RemovedMediaSummary{}; }, 10000));
}

TEST_F(SettingsDataActionsTest, TheOnboardingAndHotCornerResetsReport)
{
    onboarding.markCompleted();
    service().resetOnboarding();
    EXPECT_FALSE(onboarding.hasCompletedOnboarding());
    EXPECT_EQ(service().lastActionMessage(), QStringLiteral("Onboarding reset. It will appear again on next launch."));

    hotCorner.updateSettings({false, HotCorner::topLeft, 40, 900, 100});
    service().resetHotCornerSettings();
    EXPECT_EQ(hotCorner.settings(), HotCornerSettings{});
    EXPECT_EQ(HotCornerSettings::load(defaults), HotCornerSettings{});
    EXPECT_EQ(service().lastActionMessage(), QStringLiteral("Hot corner settings reset."));
    EXPECT_FALSE(service().lastActionFailed());
}

TEST_F(SettingsDataActionsTest, TheDataResetEmptiesTablesAndFoldersResetsTheOnboardingAndTellsOpenWindows)
{
    fillTables();
    ASSERT_EQ(storedRows(), 5);
    for (const char *folder : {"Attachments", "Thumbnails", "FaviconCache", "AppIconCache"})
        writeFile(support(QString::fromLatin1(folder) + QStringLiteral("/file.png")), "f");
    onboarding.markCompleted();
    const HotCornerSettings corner{true, HotCorner::topRight, 30, 250, 600};
    hotCorner.updateSettings(corner);
    SettingsService &settings = service();
    settings.setThemePreference(ThemePreference::dark);
    settings.setDeveloperModeEnabled(true);
    settings.setShowContextInspector(true);
    settings.setShowLogs(true);
    QSignalSpy itemsChanged(&store.changes, &MemoryChangeNotifier::tallowMarkMemoryDidChange);

    settings.resetDeveloperData();
    EXPECT_EQ(storedRows(), 0);
    for (const char *folder : {"Attachments", "Thumbnails", "FaviconCache", "AppIconCache"})
        EXPECT_EQ(entries(QString::fromLatin1(folder)), QStringList()) << folder;
    EXPECT_EQ(itemsChanged.count(), 1);
    EXPECT_FALSE(onboarding.hasCompletedOnboarding());
    EXPECT_FALSE(settings.showContextInspector());
    EXPECT_FALSE(settings.showLogs());
    EXPECT_FALSE(defaults.boolValue(QStringLiteral("tallowmark.settings.showLogs")));
    // What the user chose stays.
    EXPECT_EQ(settings.themePreference(), ThemePreference::dark);
    EXPECT_TRUE(settings.developerModeEnabled());
    EXPECT_EQ(hotCorner.settings(), corner);
    EXPECT_EQ(settings.lastActionMessage(), QStringLiteral("Cleared local beta data. TallowMark is reset to a fresh state."));
    EXPECT_FALSE(settings.lastActionFailed());
    EXPECT_TRUE(lineLogged(QStringLiteral("developer reset completed")));
    EXPECT_TRUE(summaryBecomes({databaseBytes(), 0, 0, 0, 0}));
}

TEST_F(SettingsDataActionsTest, ADataResetThatFailsSaysSoAndGoesNoFurther)
{
    // The database cannot be used: nothing is deleted.
    UnavailableStore broken;
    database = broken.manager.get();
    writeFile(support(QStringLiteral("Attachments/a.png")), "a");
    onboarding.markCompleted();
    QSignalSpy itemsChanged(&store.changes, &MemoryChangeNotifier::tallowMarkMemoryDidChange);
    service().resetDeveloperData();
    EXPECT_EQ(service().lastActionMessage(),
              QStringLiteral("Couldn’t reset local beta data. Restart TallowMark and try again."));
    EXPECT_TRUE(service().lastActionFailed());
    EXPECT_EQ(readFile(support(QStringLiteral("Attachments/a.png"))), QByteArray("a"));
    EXPECT_TRUE(onboarding.hasCompletedOnboarding());
    EXPECT_EQ(itemsChanged.count(), 0);
    EXPECT_TRUE(log.standardOutput().contains(
        QStringLiteral("[TallowMarkSettings] developer reset failed error=Local storage unavailable. ")
        + broken.manager->errorMessage().value_or(QString())));
}

TEST_F(SettingsDataActionsTest, WhenOnlyAFolderCannotBeEmptiedTheTablesAreEmptyAndWindowsAreTold)
{
    ScriptedFileManager failing(store.applicationSupportBase());
    failing.failRemove = ScriptedFileManager::named(QStringLiteral("stuck.png"));
    files = &failing;
    fillTables();
    writeFile(support(QStringLiteral("Thumbnails/stuck.png")), "s");
    onboarding.markCompleted();
    QSignalSpy itemsChanged(&store.changes, &MemoryChangeNotifier::tallowMarkMemoryDidChange);

    service().resetDeveloperData();
    EXPECT_EQ(storedRows(), 0);
    EXPECT_EQ(itemsChanged.count(), 1);
    EXPECT_TRUE(onboarding.hasCompletedOnboarding());
    EXPECT_EQ(service().lastActionMessage(),
              QStringLiteral("Couldn’t reset local beta data. Restart TallowMark and try again."));
    EXPECT_TRUE(service().lastActionFailed());
}

// Transfers, with the worker's deliveries made by hand.

TEST_F(SettingsDataActionsTest, AStepThatArrivesAfterItsTransferEndedNeverBringsTheProgressBack)
{
    SettingsService &settings = service();
    settings.exportBackupJSON();
    ASSERT_EQ(handDriven.calls.size(), 1u);
    EXPECT_TRUE(settings.isDataTransferInProgress());
    EXPECT_FALSE(settings.dataTransferProgress());

    HandDrivenTransfers::Call &call = handDriven.calls[0];
    call.progress(step(1));
    EXPECT_EQ(settings.dataTransferProgress(), step(1));
    call.exportCompletion(std::optional<TallowMarkExportResult>(
        TallowMarkExportResult{QStringLiteral("/tmp/b.tallowmarkbackup"), 1, 2, 3}));
    EXPECT_FALSE(settings.isDataTransferInProgress());
    EXPECT_FALSE(settings.dataTransferProgress());

    QSignalSpy progressChanged(&settings, &SettingsService::dataTransferProgressChanged);
    call.progress(step(2));
    call.progress(step(3));
    EXPECT_FALSE(settings.dataTransferProgress());
    EXPECT_EQ(progressChanged.count(), 0);
    EXPECT_EQ(settings.lastActionMessage(), QStringLiteral("Exported JSON backup with 1 contexts, 2 items, and 3 attachments."));

    // A later transfer takes only its own steps.
    settings.importBackup();
    ASSERT_EQ(handDriven.calls.size(), 2u);
    handDriven.calls[0].progress(step(4));
    EXPECT_FALSE(settings.dataTransferProgress());
    handDriven.calls[1].progress(step(1, 9));
    EXPECT_EQ(settings.dataTransferProgress(), step(1, 9));
    // A second end of the former transfer changes nothing either.
    handDriven.calls[0].exportCompletion(std::optional<TallowMarkExportResult>());
    EXPECT_TRUE(settings.isDataTransferInProgress());
    EXPECT_EQ(settings.dataTransferProgress(), step(1, 9));
}

TEST_F(SettingsDataActionsTest, ATransferWhileOneRunsChangesNothing)
{
    SettingsService &settings = service();
    settings.exportNotesMarkdown();
    handDriven.calls[0].progress(step(1));
    for (const auto &start : std::vector<std::function<void()>>{[&] { settings.exportBackupJSON(); },
                                                                [&] { settings.exportNotesMarkdown(); },
                                                                [&] { settings.importBackup(); }})
        start();
    EXPECT_EQ(handDriven.calls.size(), 1u);
    EXPECT_EQ(settings.dataTransferProgress(), step(1));
}

TEST_F(SettingsDataActionsTest, ACancelledTransferShowsNoBannerEvenWhereOneShowedBefore)
{
    SettingsService &settings = service();
    settings.revealDataFolder();
    ASSERT_TRUE(settings.lastActionMessage());

    settings.importBackup();
    EXPECT_FALSE(settings.lastActionMessage());
    handDriven.calls[0].importCompletion(std::optional<TallowMarkImportSummary>());
    EXPECT_FALSE(settings.lastActionMessage());
    EXPECT_FALSE(settings.lastActionFailed());
    EXPECT_FALSE(settings.isDataTransferInProgress());
}

TEST_F(SettingsDataActionsTest, EachTransferEndsInItsOwnSentenceAndLogLine)
{
    SettingsKeys::developerModeEnabled.write(defaults, true);
    SettingsService &settings = service();
    const TallowMarkExportResult exported{QStringLiteral("/tmp/out"), 1, 1, 0};
    const TallowMarkImportSummary imported{1, 1, 1, 0, 0, 1};
    // Images found nowhere, and records under stored ids with other content, are said apart.
    const TallowMarkExportResult missingImages{QStringLiteral("/tmp/out"), 1, 1, 1, 0, 2};
    const TallowMarkImportSummary differing{0, 0, 0, 0, 0, 1, 0, 3};
    // One of each is said in the singular (the English catalogue's plural forms).
    const TallowMarkExportResult oneOfEach{QStringLiteral("/tmp/out"), 1, 1, 1, 1, 1};
    const TallowMarkImportSummary oneDiffering{0, 0, 0, 0, 0, 0, 0, 1};
    const TallowMarkImportSummary imagesMissing{1, 3, 0, 0, 0, 0, 0, 0, 3};
    struct Case {
        std::function<void()> start;
        std::function<void(HandDrivenTransfers::Call &)> finish;
        const char *message;
        bool failedReport;
        const char *logLine;
    };
    const std::vector<Case> cases{
        {[&] { settings.exportBackupJSON(); },
         [&](auto &call) { call.exportCompletion(std::optional<TallowMarkExportResult>(exported)); },
         "Exported JSON backup with 1 contexts, 1 items, and 0 attachments.", false,
         "json backup exported path=/tmp/out"},
        {[&] { settings.exportNotesMarkdown(); },
         [&](auto &call) { call.exportCompletion(std::optional<TallowMarkExportResult>(exported)); },
         "Exported Markdown for 1 contexts with 0 media attachments copied locally.", false,
         "markdown export completed path=/tmp/out"},
        {[&] { settings.importBackup(); },
         [&](auto &call) { call.importCompletion(std::optional<TallowMarkImportSummary>(imported)); },
         "Imported 1 contexts, 1 notes, and 1 attachments. Skipped 1 duplicates.", false,
         "backup import completed contexts=1 notes=1 attachments=1 skipped=1"},
        {[&] { settings.exportBackupJSON(); },
         [&](auto &call) { call.exportCompletion(std::optional<TallowMarkExportResult>(missingImages)); },
         "Exported JSON backup with 1 contexts, 1 items, and 1 attachments. 2 images were missing.", false,
         "json backup exported path=/tmp/out"},
        {[&] { settings.exportNotesMarkdown(); },
         [&](auto &call) { call.exportCompletion(std::optional<TallowMarkExportResult>(missingImages)); },
         "Exported Markdown for 1 contexts with 1 media attachments copied locally. 2 images were missing.", false,
         "markdown export completed path=/tmp/out"},
        {[&] { settings.exportBackupJSON(); },
         [&](auto &call) { call.exportCompletion(std::optional<TallowMarkExportResult>(oneOfEach)); },
         "Exported JSON backup with 1 contexts, 1 items, and 1 attachments. 1 stored row could not be read and was "
         "left out. 1 image was missing.",
         false, "json backup exported path=/tmp/out"},
        {[&] { settings.importBackup(); },
         [&](auto &call) { call.importCompletion(std::optional<TallowMarkImportSummary>(oneDiffering)); },
         "Imported 0 contexts, 0 notes, and 0 attachments. Skipped 0 duplicates. 1 record has the id of a stored one "
         "but other content; the stored one was kept.",
         false, "backup import completed contexts=0 notes=0 attachments=0 skipped=0"},
        {[&] { settings.importBackup(); },
         [&](auto &call) { call.importCompletion(std::optional<TallowMarkImportSummary>(imagesMissing)); },
         "Imported 1 contexts, 3 notes, and 0 attachments. Skipped 0 duplicates. 3 images were missing.", false,
         "backup import completed contexts=1 notes=3 attachments=0 skipped=0"},
        {[&] { settings.importBackup(); },
         [&](auto &call) { call.importCompletion(std::optional<TallowMarkImportSummary>(differing)); },
         "Imported 0 contexts, 0 notes, and 0 attachments. Skipped 1 duplicates. 3 records have the id of a stored "
         "one but other content; the stored ones were kept.",
         false, "backup import completed contexts=0 notes=0 attachments=0 skipped=1"},
        {[&] { settings.importBackup(); },
         [&](auto &call) {
             call.importCompletion(failedWith<TallowMarkImportSummary>(TallowMarkImportError::unreadableRecord(
                 QStringLiteral("item"), QStringLiteral("N1"), 1, QStringLiteral("key created_at: not a date"))));
         },
         "Import failed. TallowMark could not read the backup data. Its item “N1” cannot be read: its “created_at” is "
         "not a date. Nothing was imported.",
         true,
         "backup import failed error=TallowMark could not read the backup data. Its item “N1” cannot be read: its "
         "“created_at” is not a date. Nothing was imported."},
        {[&] { settings.exportBackupJSON(); },
         [&](auto &call) { call.exportCompletion(failed<TallowMarkExportResult>("disk full")); },
         "Export failed. Choose another location and try again.", true, "json backup export failed error=disk full"},
        {[&] { settings.exportNotesMarkdown(); },
         [&](auto &call) { call.exportCompletion(failed<TallowMarkExportResult>("disk full")); },
         "Export failed. Choose another location and try again.", true, "markdown export failed error=disk full"},
        {[&] { settings.importBackup(); },
         [&](auto &call) { call.importCompletion(failed<TallowMarkImportSummary>("not a backup")); },
         "Import failed. Choose a valid TallowMark backup and try again.", true,
         "backup import failed error=not a backup"},
        // Where the backup is not what failed, the reason instead of the advice to choose another.
        {[&] { settings.importBackup(); },
         [&](auto &call) { call.importCompletion(failedWith<TallowMarkImportSummary>(TallowMarkImportError::dataFolderNotWritable())); },
         "Import failed. TallowMark's data folder is read-only, so nothing was imported.", true,
         "backup import failed error=TallowMark's data folder is read-only, so nothing was imported."},
        {[&] { settings.importBackup(); },
         [&](auto &call) {
             call.importCompletion(failedWith<TallowMarkImportSummary>(
                 TallowMarkDatabaseError::unavailable(storeProblemSentence(StoreProblem::readOnlyFile), StoreProblem::readOnlyFile)));
         },
         "Import failed. The database file is read-only; nothing can be saved.", true,
         "backup import failed error=Local storage unavailable. The database file is read-only; nothing can be saved."},
        {[&] { settings.importBackup(); },
         [&](auto &call) { call.importCompletion(failedWith<TallowMarkImportSummary>(FileManagerError("gone", ENOENT))); },
         "Import failed. The data folder was moved or deleted; put it back and restart TallowMark to save again.", true,
         "backup import failed error=gone"},
        {[&] { settings.importBackup(); },
         [&](auto &call) { call.importCompletion(failedWith<TallowMarkImportSummary>(TallowMarkImportError::invalidBackupBundle())); },
         "Import failed. Choose a valid TallowMark backup and try again.", true,
         "backup import failed error=That backup could not be opened. Choose a valid TallowMark backup bundle."},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.message);
        testCase.start();
        handDriven.calls.back().progress(step(1));
        testCase.finish(handDriven.calls.back());
        EXPECT_EQ(settings.lastActionMessage(), QString::fromUtf8(testCase.message));
        EXPECT_EQ(settings.lastActionFailed(), testCase.failedReport);
        EXPECT_FALSE(settings.isDataTransferInProgress());
        EXPECT_FALSE(settings.dataTransferProgress());
        EXPECT_TRUE(lineLogged(QString::fromUtf8(testCase.logLine)));
    }
}

TEST_F(SettingsDataActionsTest, ATransferStoppedByQuittingLeavesNoReport)
{
    SettingsService &settings = service();
    settings.exportBackupJSON();
    handDriven.calls[0].exportCompletion(std::unexpected(std::make_exception_ptr(TransferCancelled())));
    EXPECT_FALSE(settings.isDataTransferInProgress());
    EXPECT_FALSE(settings.lastActionMessage());
}

TEST_F(SettingsDataActionsTest, OnlyAnImportThatAddedSomethingTellsOpenWindows)
{
    SettingsService &settings = service();
    QSignalSpy itemsChanged(&store.changes, &MemoryChangeNotifier::tallowMarkMemoryDidChange);
    settings.importBackup();
    handDriven.calls.back().importCompletion(std::optional<TallowMarkImportSummary>(TallowMarkImportSummary{0, 0, 0, 0, 0, 4}));
    EXPECT_EQ(itemsChanged.count(), 0);
    settings.importBackup();
    handDriven.calls.back().importCompletion(std::optional<TallowMarkImportSummary>(TallowMarkImportSummary{0, 2, 0, 0, 0, 0}));
    EXPECT_EQ(itemsChanged.count(), 1);
}

// Transfers through the real services.

TEST_F(SettingsDataActionsTest, AnExportAndAnImportRunThroughTheServicesWithTheirProgress)
{
    fillTables();
    // Five bytes that begin as a JPEG does: an import takes in images only.
    writeFile(support(QStringLiteral("Attachments/a.png")), QByteArray("\xff\xd8\xffpp"));
    SettingsService &settings = service(true);
    QSignalSpy progressChanged(&settings, &SettingsService::dataTransferProgressChanged);
    dialogs.saveAnswer = outside(QStringLiteral("Backup.tallowmarkbackup"));
    settings.exportBackupJSON();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !settings.isDataTransferInProgress(); }, 20000));
    EXPECT_EQ(settings.lastActionMessage(), QStringLiteral("Exported JSON backup with 1 contexts, 1 items, and 1 attachments."));
    EXPECT_GE(progressChanged.count(), 2) << "steps, then none";
    EXPECT_FALSE(settings.dataTransferProgress());

    settings.resetDeveloperData();
    ASSERT_EQ(storedRows(), 0);
    QSignalSpy itemsChanged(&store.changes, &MemoryChangeNotifier::tallowMarkMemoryDidChange);
    dialogs.openAnswer = outside(QStringLiteral("Backup.tallowmarkbackup"));
    settings.importBackup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !settings.isDataTransferInProgress(); }, 20000));
    EXPECT_EQ(settings.lastActionMessage(),
              QStringLiteral("Imported 1 contexts, 1 notes, and 1 attachments. Skipped 0 duplicates."));
    EXPECT_EQ(storedRows(), 5);
    EXPECT_EQ(itemsChanged.count(), 1);
    EXPECT_TRUE(summaryBecomes({databaseBytes(), 5, 0, 0, 0}));
}

TEST_F(SettingsDataActionsTest, QuittingDuringATransferDropsItsOutcomeAndWaitsForTheWorker)
{
    fillTables();
    SettingsService &settings = service(true);
    dialogs.saveAnswer = outside(QStringLiteral("Backup.tallowmarkbackup"));
    settings.exportBackupJSON();
    ASSERT_TRUE(settings.isDataTransferInProgress());
    // As quitting does: the store goes, then the pool stops and waits; what the worker still sends
    // finds no receiver.
    destroyService();
    pool.stopAndWait();
    QCoreApplication::processEvents();
    SUCCEED();
}
