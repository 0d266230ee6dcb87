#include "settings/SettingsService.h"

#include "overlay/HotCornerService.h"
#include "overlay/OnboardingStateService.h"
#include "platform/ApplicationAppearance.h"
#include "platform/FileManager.h"
#include "platform/LoginItem.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "settings/DataTransfers.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsText.h"
#include "store/DataFolderLock.h"
#include "store/DatabaseManager.h"
#include "store/MediaLeftoverSweep.h"
#include "store/MemoryChangeNotifier.h"
#include "store/StoreProblem.h"
#include "store/TallowMarkDatabaseError.h"
#include "store/TallowMarkDiagnostics.h"
#include "store/TallowMarkReleaseConfiguration.h"
#include "transfer/TallowMarkImportError.h"
#include "transfer/TransferPool.h"
#include "views/PlatformTexts.h"
#include "views/UiWords.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QLocale>

namespace tallowmark {

namespace {

const QString settingsLogPrefix = QStringLiteral("[TallowMarkSettings]");

// An export that left out stored rows it could not read says so, with how many.
QString skippedRowsSentence(qint64 skipped)
{
    if (skipped <= 0)
        return {};
    return SettingsText::tr(" %Ln stored rows could not be read and were left out.", nullptr, int(skipped));
}

// An export or import never counts an image it did not write: those found nowhere are said apart.
QString missingImagesSentence(qint64 missing)
{
    if (missing <= 0)
        return {};
    return SettingsText::tr(" %Ln images were missing.", nullptr, int(missing));
}

// Records of a backup whose id is stored with other content are no duplicates: say what they are.
QString differingRecordsSentence(qint64 kept)
{
    if (kept <= 0)
        return {};
    return SettingsText::tr(" %Ln records have the id of a stored one but other content; the stored ones were kept.",
                            nullptr, int(kept));
}

QString logText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

template <typename Enum>
QString logText(Enum value)
{
    return rawValue(value);
}

bool wasCancelled(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const TransferCancelled &) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

SettingsService::SettingsService(Collaborators collaborators, QObject *parent)
    : QObject(parent)
    , m_databaseManager(collaborators.databaseManager)
    , m_hotCornerService(collaborators.hotCornerService)
    , m_onboardingStateService(collaborators.onboardingStateService)
    , m_transfers(collaborators.transfers)
    , m_userDefaults(collaborators.userDefaults)
    , m_fileManager(collaborators.fileManager)
    , m_loginItem(collaborators.loginItem)
    , m_appearance(collaborators.appearance)
    , m_memoryChanges(collaborators.memoryChanges)
    , m_workers(collaborators.workers)
    , m_workspace(collaborators.workspace)
{
    SettingsKeys::takeOverLegacyValues(m_userDefaults);
    // Read as stored, without writing back: an unknown word stays until the user picks a value.
    m_themePreference = SettingsKeys::themePreference.read(m_userDefaults);
    m_cardStylePreference = SettingsKeys::cardStylePreference.read(m_userDefaults);
    m_reduceTransparency = SettingsKeys::reduceTransparency.read(m_userDefaults);
    m_reduceMotion = SettingsKeys::reduceMotion.read(m_userDefaults);
    m_developerModeEnabled = SettingsKeys::developerModeEnabled.read(m_userDefaults);
    m_showContextInspector = SettingsKeys::showContextInspector.read(m_userDefaults);
    m_showLogs = SettingsKeys::showLogs.read(m_userDefaults);
    try {
        TallowMarkReleaseConfiguration::migrateLegacyAppIconCacheIfNeeded(m_fileManager);
    } catch (const std::exception &) {
        // The former cache stays where it is; the new one fills again.
    }
    applyAppearancePreference();
    refreshLaunchAtLoginStatus();
    refreshStorageSummary();
}

SettingsService::~SettingsService() = default;

// Preferences

template <typename T, typename Key>
void SettingsService::changePreference(T &field, T value, const Key &key, const char *logLabel,
                                       void (SettingsService::*changed)(), void (SettingsService::*afterWrite)())
{
    if (field == value)
        return;
    const bool frosted = usesFrostedCards();
    field = value;
    key.write(m_userDefaults, value);
    if (afterWrite)
        (this->*afterWrite)();
    log(QLatin1String(logLabel) + logText(value));
    emit (this->*changed)();
    if (usesFrostedCards() != frosted)
        emit usesFrostedCardsChanged();
}

void SettingsService::setThemePreference(ThemePreference value)
{
    changePreference(m_themePreference, value, SettingsKeys::themePreference, "theme updated value=",
                     &SettingsService::themePreferenceChanged, &SettingsService::applyAppearancePreference);
}

void SettingsService::setCardStylePreference(CardStylePreference value)
{
    changePreference(m_cardStylePreference, value, SettingsKeys::cardStylePreference, "card style updated value=",
                     &SettingsService::cardStylePreferenceChanged);
}

void SettingsService::setReduceTransparency(bool value)
{
    changePreference(m_reduceTransparency, value, SettingsKeys::reduceTransparency,
                     "reduce transparency updated value=", &SettingsService::reduceTransparencyChanged);
}

void SettingsService::setReduceMotion(bool value)
{
    changePreference(m_reduceMotion, value, SettingsKeys::reduceMotion, "reduce motion updated value=",
                     &SettingsService::reduceMotionChanged);
}

void SettingsService::setDeveloperModeEnabled(bool value)
{
    changePreference(m_developerModeEnabled, value, SettingsKeys::developerModeEnabled,
                     "developer mode updated value=", &SettingsService::developerModeEnabledChanged);
}

void SettingsService::setShowContextInspector(bool value)
{
    changePreference(m_showContextInspector, value, SettingsKeys::showContextInspector,
                     "context inspector updated value=", &SettingsService::showContextInspectorChanged);
}

void SettingsService::setShowLogs(bool value)
{
    changePreference(m_showLogs, value, SettingsKeys::showLogs, "show logs updated value=",
                     &SettingsService::showLogsChanged);
}

bool SettingsService::usesFrostedCards() const
{
    return m_cardStylePreference == CardStylePreference::frosted && !m_reduceTransparency;
}

void SettingsService::applyAppearancePreference()
{
    m_appearance.setAppearance(m_themePreference == ThemePreference::dark ? ApplicationAppearance::Appearance::dark
                                                                          : ApplicationAppearance::Appearance::system);
}

// Read-outs

QString SettingsService::databasePath() const
{
    if (const std::optional<QString> &url = m_databaseManager.databaseURL())
        return *url;
    try {
        return QDir(TallowMarkReleaseConfiguration::applicationSupportURL(m_fileManager))
            .filePath(QString::fromLatin1(TallowMarkReleaseConfiguration::databaseFileName));
    } catch (const std::exception &) {
        return SettingsText::tr("Unavailable");
    }
}

QString SettingsService::codeSigningStatusDescription() const
{
    return SettingsText::tr("Unavailable");
}

// Launch at login

void SettingsService::publishLaunchAtLogin(bool enabled, LaunchAtLoginStatus status, const QString &text,
                                           const std::optional<QString> &helper)
{
    if (m_launchAtLoginEnabled != enabled) {
        m_launchAtLoginEnabled = enabled;
        emit launchAtLoginEnabledChanged();
    }
    if (m_launchAtLoginStatus != status) {
        m_launchAtLoginStatus = status;
        emit launchAtLoginStatusChanged();
    }
    if (m_launchAtLoginStatusText != text) {
        m_launchAtLoginStatusText = text;
        emit launchAtLoginStatusTextChanged();
    }
    if (m_launchAtLoginHelperText != helper) {
        m_launchAtLoginHelperText = helper;
        emit launchAtLoginHelperTextChanged();
    }
}

void SettingsService::refreshLaunchAtLoginStatus()
{
    if (!m_loginItem.isAvailable()) {
        publishLaunchAtLogin(false, LaunchAtLoginStatus::unavailable, UiWords::unavailable.toString(),
                             PlatformTexts::text(u"Launch at login requires a macOS app bundle."));
        return;
    }
    const LoginItem::Status status = m_loginItem.status();
    switch (status) {
    case LoginItem::Status::enabled:
        publishLaunchAtLogin(true, LaunchAtLoginStatus::enabled, UiWords::enabled.toString(),
                             SettingsText::tr("TallowMark will open when you log in."));
        return;
    case LoginItem::Status::requiresApproval:
        publishLaunchAtLogin(false, LaunchAtLoginStatus::requiresApproval, SettingsText::tr("Needs approval"),
                             PlatformTexts::text(u"Finish enabling this in Login Items if macOS asks."));
        return;
    case LoginItem::Status::notRegistered:
    case LoginItem::Status::notFound:
        publishLaunchAtLogin(false, LaunchAtLoginStatus::disabled, UiWords::off.toString(),
                             SettingsText::tr("TallowMark launches only when you open it."));
        return;
    case LoginItem::Status::unknown:
        break;
    }
    publishLaunchAtLogin(false, LaunchAtLoginStatus::unknown, SettingsText::tr("Unknown"), std::nullopt);
}

void SettingsService::setLaunchAtLoginEnabled(bool enabled)
{
    if (!m_loginItem.isAvailable()) {
        refreshLaunchAtLoginStatus();
        reportFailure(SettingsText::tr("Launch at login is not available in this environment."));
        log(QStringLiteral("launch at login unavailable bundleURL=") + m_loginItem.programPath(), TallowMarkDiagnosticsLevel::error);
        return;
    }
    try {
        if (enabled)
            m_loginItem.registerLoginItem();
        else
            m_loginItem.unregisterLoginItem();
    } catch (const std::exception &error) {
        refreshLaunchAtLoginStatus();
        reportFailure(PlatformTexts::text(
            u"Couldn’t update launch at login. Check Login Items in System Settings and try again."));
        log(QStringLiteral("launch at login failed enabled=%1 error=%2").arg(logText(enabled), QString::fromUtf8(error.what())), TallowMarkDiagnosticsLevel::error);
        return;
    }
    refreshLaunchAtLoginStatus();
    reportSuccess(enabled ? SettingsText::tr("Launch at login enabled.") : SettingsText::tr("Launch at login disabled."));
    log(QStringLiteral("launch at login updated enabled=") + logText(enabled));
}

// Storage

std::optional<QString> SettingsService::dataFolderPath(LocalDataFolders::Folder folder) const
{
    try {
        return QDir(TallowMarkReleaseConfiguration::applicationSupportURL(m_fileManager))
            .filePath(LocalDataFolders::name(folder));
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

LocalDataFolders::Locations SettingsService::storageLocations() const
{
    LocalDataFolders::Locations locations;
    locations.databaseFile = m_databaseManager.databaseURL();
    for (size_t i = 0; i < LocalDataFolders::allFolders.size(); ++i)
        locations.folders[i] = dataFolderPath(LocalDataFolders::allFolders[i]);
    locations.removedMedia = removedMediaPath();
    return locations;
}

std::optional<QString> SettingsService::removedMediaPath() const
{
    try {
        return QDir(TallowMarkReleaseConfiguration::applicationSupportURL(m_fileManager))
            .filePath(QLatin1String(MediaLeftoverSweep::removedMediaFolderName));
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

void SettingsService::refreshStorageSummary()
{
    using Measured = std::pair<StorageSummary, RemovedMediaSummary>;
    const quint64 request = ++m_storageMeasuring;
    m_workers.run<Measured>(
        [locations = storageLocations()](const std::stop_token &stop) {
            return Measured{LocalDataFolders::measure(locations, stop),
                            locations.removedMedia ? LocalDataFolders::removedMedia(*locations.removedMedia, stop)
                                                   : RemovedMediaSummary{}};
        },
        GuardedCompletion<TransferOutcome<Measured>>(this, [this, request](TransferOutcome<Measured> measured) {
            if (request != m_storageMeasuring || !measured)
                return;
            if (measured->first != m_storageSummary) {
                m_storageSummary = measured->first;
                emit storageSummaryChanged();
            }
            if (measured->second != m_removedMedia) {
                m_removedMedia = measured->second;
                emit removedMediaChanged();
            }
        }));
}

void SettingsService::openRemovedMedia()
{
    const std::optional<QString> folder = removedMediaPath();
    if (!folder || !m_fileManager.exists(*folder)) {
        reportFailure(SettingsText::tr("Removed Media is unavailable."));
        return;
    }
    m_workspace.openURL(QUrl::fromLocalFile(*folder));
    log(QStringLiteral("removed media opened path=") + *folder);
}

void SettingsService::emptyRemovedMedia()
{
    const std::optional<QString> folder = removedMediaPath();
    if (!folder) {
        reportFailure(SettingsText::tr("Removed Media is unavailable."));
        return;
    }
    try {
        // The sweep moves files in only while it holds the data folder alone: none arrive unseen.
        const DataFolderLock lock(QFileInfo(*folder).absolutePath(), DataFolderLock::Mode::exclusive);
        if (!lock.isHeld())
            throw FileManagerError("the data folder is busy");
        LocalDataFolders::emptyFolder(*folder, m_fileManager);
    } catch (const std::exception &error) {
        reportFailure(SettingsText::tr("Couldn’t empty Removed Media. Try again."));
        log(QStringLiteral("removed media not emptied error=") + QString::fromUtf8(error.what()), TallowMarkDiagnosticsLevel::error);
        refreshStorageSummary();
        return;
    }
    refreshStorageSummary();
    reportSuccess(SettingsText::tr("Emptied Removed Media."));
    log(QStringLiteral("removed media emptied path=") + *folder);
}

void SettingsService::revealDataFolder()
{
    QString folder;
    try {
        folder = TallowMarkReleaseConfiguration::applicationSupportURL(m_fileManager);
    } catch (const std::exception &) {
        reportFailure(SettingsText::tr("Local data folder is unavailable."));
        return;
    }
    m_workspace.revealFile(folder);
    reportSuccess(PlatformTexts::text(u"Revealed TallowMark data in Finder."));
    log(QStringLiteral("data folder revealed path=") + folder);
}

void SettingsService::clearDirectoryContents(LocalDataFolders::Folder folder, const QString &logLabel,
                                             const CacheSentences &sentences)
{
    const std::optional<QString> path = dataFolderPath(folder);
    if (!path) {
        reportFailure(sentences.unavailable);
        return;
    }
    try {
        LocalDataFolders::emptyFolder(*path, m_fileManager);
    } catch (const std::exception &error) {
        reportFailure(sentences.failed);
        log(QStringLiteral("cache clear failed label=%1 error=%2").arg(logLabel, QString::fromUtf8(error.what())), TallowMarkDiagnosticsLevel::error);
        return;
    }
    refreshStorageSummary();
    reportSuccess(sentences.cleared);
    log(QStringLiteral("cache cleared label=%1 path=%2").arg(logLabel, *path));
}

void SettingsService::clearFaviconCache()
{
    clearDirectoryContents(LocalDataFolders::Folder::favicons, QStringLiteral("Favicon cache"),
                           {SettingsText::tr("Favicon cache is unavailable."),
                            SettingsText::tr("Couldn’t clear favicon cache. Try again."),
                            SettingsText::tr("Cleared favicon cache.")});
}

void SettingsService::clearAppIconCache()
{
    clearDirectoryContents(LocalDataFolders::Folder::appIcons, QStringLiteral("App icon cache"),
                           {SettingsText::tr("App icon cache is unavailable."),
                            SettingsText::tr("Couldn’t clear app icon cache. Try again."),
                            SettingsText::tr("Cleared app icon cache.")});
}

void SettingsService::clearThumbnailCache()
{
    clearDirectoryContents(LocalDataFolders::Folder::thumbnails, QStringLiteral("Thumbnail cache"),
                           {SettingsText::tr("Thumbnail cache is unavailable."),
                            SettingsText::tr("Couldn’t clear thumbnail cache. Try again."),
                            SettingsText::tr("Cleared thumbnail cache.")});
}

// Resets

void SettingsService::resetOnboarding()
{
    m_onboardingStateService.resetCompletion();
    reportSuccess(SettingsText::tr("Onboarding reset. It will appear again on next launch."));
    log(QStringLiteral("onboarding reset"));
}

void SettingsService::resetHotCornerSettings()
{
    m_hotCornerService.updateSettings(HotCornerSettings{});
    reportSuccess(SettingsText::tr("Hot corner settings reset."));
    log(QStringLiteral("hot corner reset"));
}

bool SettingsService::clearAllPersistedData(QString &error)
{
    const std::shared_ptr<DatabaseQueue> queue = m_databaseManager.queue();
    if (!queue) {
        error = QString::fromUtf8(TallowMarkDatabaseError::unavailable(m_databaseManager.errorMessage()).what());
        return false;
    }
    try {
        queue->write([](DatabaseConnection &db) {
            for (const char *statement : {"DELETE FROM context_project_links", "DELETE FROM attachments",
                                          "DELETE FROM notes", "DELETE FROM projects", "DELETE FROM contexts"})
                db.execute(statement);
        });
    } catch (const std::exception &failure) {
        error = QString::fromUtf8(failure.what());
        return false;
    }
    // The items are gone even when a folder below cannot be emptied: open windows follow now.
    m_memoryChanges.post(this);
    try {
        for (const LocalDataFolders::Folder folder : LocalDataFolders::allFolders) {
            if (const std::optional<QString> path = dataFolderPath(folder))
                LocalDataFolders::emptyFolder(*path, m_fileManager);
        }
    } catch (const std::exception &failure) {
        error = QString::fromUtf8(failure.what());
        return false;
    }
    return true;
}

void SettingsService::resetDeveloperData()
{
    QString error;
    if (!clearAllPersistedData(error)) {
        reportFailure(SettingsText::tr("Couldn’t reset local beta data. Restart TallowMark and try again."));
        log(QStringLiteral("developer reset failed error=") + error, TallowMarkDiagnosticsLevel::error);
        return;
    }
    m_onboardingStateService.resetCompletion();
    setShowContextInspector(false);
    setShowLogs(false);
    refreshStorageSummary();
    reportSuccess(SettingsText::tr("Cleared local beta data. TallowMark is reset to a fresh state."));
    log(QStringLiteral("developer reset completed"));
}

// Transfers

namespace {

std::function<QString(const std::exception_ptr &)> sameSentence(const QString &sentence)
{
    return [sentence](const std::exception_ptr &) { return sentence; };
}

// The failure's reason where the user can act on it; the advice to choose a valid backup only where
// the backup is what failed.
QString importFailureSentence(const std::exception_ptr &error)
{
    const QString chooseAnother = SettingsText::tr("Import failed. Choose a valid TallowMark backup and try again.");
    try {
        std::rethrow_exception(error);
    } catch (const TallowMarkImportError &importError) {
        switch (importError.errorCase()) {
        case TallowMarkImportError::Case::invalidBackupBundle: return chooseAnother;
        case TallowMarkImportError::Case::unreadableBackupPayload:
            // A record named with what is wrong with it is worth more than the general advice.
            if (importError.errorDescription() != TallowMarkImportError::unreadableBackupPayload().errorDescription())
                return SettingsText::tr("Import failed. ") + importError.errorDescription();
            return chooseAnother;
        default: return SettingsText::tr("Import failed. ") + importError.errorDescription();
        }
    } catch (const std::exception &otherError) {
        return failureSentence(chooseAnother, otherError);
    } catch (...) {
    }
    return chooseAnother;
}

} // namespace

template <typename Result>
void SettingsService::runTransfer(const TransferStarter<Result> &start, std::function<void(const Result &)> succeeded,
                                  const FailureSentence &failureSentence, const QString &failureLogLabel)
{
    if (m_isDataTransferInProgress)
        return;
    beginDataTransfer();
    const DataTransferChannel::Ticket ticket = m_transferChannel.open();
    start(
        [this, ticket](const TallowMarkDataTransferProgress &step) {
            if (m_transferChannel.accepts(ticket))
                setDataTransferProgress(step);
        },
        [this, ticket, succeeded = std::move(succeeded), failureSentence,
         failureLogLabel](TransferOutcome<std::optional<Result>> outcome) {
            if (!m_transferChannel.close(ticket))
                return;
            if (outcome && *outcome) {
                succeeded(**outcome);
                return;
            }
            endDataTransfer();
            // Cancelled at the chooser: no report at all.
            if (outcome)
                return;
            const QString description = TransferWork::description(outcome.error());
            if (wasCancelled(outcome.error())) {
                // Stopped because the program quits; nobody is left to read a report.
                log(failureLogLabel + QStringLiteral(" stopped reason=") + description);
                return;
            }
            reportFailure(failureSentence(outcome.error()));
            log(failureLogLabel + QStringLiteral(" failed error=") + description, TallowMarkDiagnosticsLevel::error);
        });
}

void SettingsService::exportBackupJSON()
{
    runTransfer<TallowMarkExportResult>(
        [this](TransferProgressHandler progress, DataTransfers::Completion<TallowMarkExportResult> completion) {
            m_transfers.exportJSONBackup(this, std::move(progress), std::move(completion));
        },
        [this](const TallowMarkExportResult &result) {
            refreshStorageSummary();
            reportSuccess(SettingsText::tr("Exported JSON backup with %1 contexts, %2 items, and %3 attachments.")
                              .arg(QLocale().toString(result.contextCount), QLocale().toString(result.noteCount),
                                   QLocale().toString(result.attachmentCount))
                          + skippedRowsSentence(result.skippedRowCount) + missingImagesSentence(result.missingImageCount));
            endDataTransfer();
            log(QStringLiteral("json backup exported path=") + result.destinationURL);
        },
        sameSentence(SettingsText::tr("Export failed. Choose another location and try again.")),
        QStringLiteral("json backup export"));
}

void SettingsService::exportNotesMarkdown()
{
    runTransfer<TallowMarkExportResult>(
        [this](TransferProgressHandler progress, DataTransfers::Completion<TallowMarkExportResult> completion) {
            m_transfers.exportMarkdown(this, std::move(progress), std::move(completion));
        },
        [this](const TallowMarkExportResult &result) {
            reportSuccess(SettingsText::tr("Exported Markdown for %1 contexts with %2 media attachments copied locally.")
                              .arg(QLocale().toString(result.contextCount), QLocale().toString(result.attachmentCount))
                          + skippedRowsSentence(result.skippedRowCount) + missingImagesSentence(result.missingImageCount));
            endDataTransfer();
            log(QStringLiteral("markdown export completed path=") + result.destinationURL);
        },
        sameSentence(SettingsText::tr("Export failed. Choose another location and try again.")),
        QStringLiteral("markdown export"));
}

void SettingsService::importBackup()
{
    runTransfer<TallowMarkImportSummary>(
        [this](TransferProgressHandler progress, DataTransfers::Completion<TallowMarkImportSummary> completion) {
            m_transfers.importBackup(this, std::move(progress), std::move(completion));
        },
        [this](const TallowMarkImportSummary &summary) {
            if (summary.contextsImported + summary.notesImported + summary.attachmentsImported
                    + summary.projectsImported + summary.contextProjectLinksImported
                > 0)
                m_memoryChanges.post(this);
            refreshStorageSummary();
            reportSuccess(
                SettingsText::tr("Imported %1 contexts, %2 notes, and %3 attachments. Skipped %4 duplicates.")
                    .arg(QLocale().toString(summary.contextsImported), QLocale().toString(summary.notesImported),
                         QLocale().toString(summary.attachmentsImported), QLocale().toString(summary.skippedDuplicates))
                // Attachments left out for what they hold are no duplicates; the log names each reason.
                + (summary.skippedAttachments > 0
                       ? SettingsText::tr(" Left out %1 attachments that were not usable images.")
                             .arg(QLocale().toString(summary.skippedAttachments))
                       : QString())
                + missingImagesSentence(summary.missingImages) + differingRecordsSentence(summary.differingRecordsKept));
            endDataTransfer();
            log(QStringLiteral("backup import completed contexts=%1 notes=%2 attachments=%3 skipped=%4")
                    .arg(summary.contextsImported)
                    .arg(summary.notesImported)
                    .arg(summary.attachmentsImported)
                    .arg(summary.skippedDuplicates), TallowMarkDiagnosticsLevel::warning);
        },
        importFailureSentence, QStringLiteral("backup import"));
}

void SettingsService::beginDataTransfer()
{
    if (m_lastActionMessage) {
        m_lastActionMessage.reset();
        emit lastActionMessageChanged();
    }
    if (m_lastActionFailed) {
        m_lastActionFailed = false;
        emit lastActionFailedChanged();
    }
    setDataTransferInProgress(true);
    setDataTransferProgress(std::nullopt);
}

void SettingsService::endDataTransfer()
{
    setDataTransferInProgress(false);
    setDataTransferProgress(std::nullopt);
}

void SettingsService::setDataTransferProgress(std::optional<TallowMarkDataTransferProgress> progress)
{
    if (m_dataTransferProgress == progress)
        return;
    m_dataTransferProgress = std::move(progress);
    emit dataTransferProgressChanged();
}

void SettingsService::setDataTransferInProgress(bool inProgress)
{
    if (m_isDataTransferInProgress == inProgress)
        return;
    m_isDataTransferInProgress = inProgress;
    emit isDataTransferInProgressChanged();
}

// Feedback and log

void SettingsService::reportSuccess(const QString &message)
{
    report(message, false);
}

void SettingsService::reportFailure(const QString &message)
{
    report(message, true);
}

void SettingsService::report(const QString &message, bool failed)
{
    m_lastActionMessage = message;
    emit lastActionMessageChanged();
    if (m_lastActionFailed != failed) {
        m_lastActionFailed = failed;
        emit lastActionFailedChanged();
    }
}

void SettingsService::log(const QString &message, TallowMarkDiagnosticsLevel level) const
{
    TallowMarkDiagnostics::log(message, settingsLogPrefix, m_logger, level);
}

} // namespace tallowmark

#include "moc_SettingsService.cpp"
