#pragma once

#include "platform/Logger.h"
#include "settings/CardStylePreference.h"
#include "settings/DataTransferChannel.h"
#include "settings/LaunchAtLoginStatus.h"
#include "settings/LocalDataFolders.h"
#include "settings/SettingsText.h"
#include "settings/StorageSummary.h"
#include "settings/ThemePreference.h"
#include "store/TallowMarkDiagnostics.h"
#include "transfer/TallowMarkDataTransferProgress.h"
#include "transfer/TransferWork.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace tallowmark {

class ApplicationAppearance;
class DataTransfers;
class DatabaseManager;
class FileManager;
class HotCornerService;
class LoginItem;
class MemoryChangeNotifier;
class OnboardingStateService;
class TransferPool;
class UserDefaults;
class Workspace;

// The one settings store of the process: seven preferences kept in user defaults, the theme of
// the whole application, launch at login, the local storage summary, cache clearing, the resets,
// and the backup export, Markdown export and backup import with their progress. Every action
// reports one feedback sentence (lastActionMessage, lastActionFailed). The settings window and
// the onboarding observe it through its properties; it never touches a window. Main thread only.
class SettingsService final : public QObject {
    Q_OBJECT
    Q_PROPERTY(tallowmark::ThemePreference themePreference READ themePreference WRITE setThemePreference NOTIFY
                   themePreferenceChanged)
    Q_PROPERTY(tallowmark::CardStylePreference cardStylePreference READ cardStylePreference WRITE
                   setCardStylePreference NOTIFY cardStylePreferenceChanged)
    Q_PROPERTY(bool reduceTransparency READ reduceTransparency WRITE setReduceTransparency NOTIFY
                   reduceTransparencyChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(bool developerModeEnabled READ developerModeEnabled WRITE setDeveloperModeEnabled NOTIFY
                   developerModeEnabledChanged)
    Q_PROPERTY(bool showContextInspector READ showContextInspector WRITE setShowContextInspector NOTIFY
                   showContextInspectorChanged)
    Q_PROPERTY(bool showLogs READ showLogs WRITE setShowLogs NOTIFY showLogsChanged)
    Q_PROPERTY(bool launchAtLoginEnabled READ launchAtLoginEnabled NOTIFY launchAtLoginEnabledChanged)
    Q_PROPERTY(tallowmark::LaunchAtLoginStatus launchAtLoginStatus READ launchAtLoginStatus NOTIFY
                   launchAtLoginStatusChanged)
    Q_PROPERTY(QString launchAtLoginStatusText READ launchAtLoginStatusText NOTIFY launchAtLoginStatusTextChanged)
    Q_PROPERTY(std::optional<QString> launchAtLoginHelperText READ launchAtLoginHelperText NOTIFY
                   launchAtLoginHelperTextChanged)
    Q_PROPERTY(tallowmark::StorageSummary storageSummary READ storageSummary NOTIFY storageSummaryChanged)
    Q_PROPERTY(tallowmark::RemovedMediaSummary removedMedia READ removedMedia NOTIFY removedMediaChanged)
    Q_PROPERTY(std::optional<QString> lastActionMessage READ lastActionMessage NOTIFY lastActionMessageChanged)
    Q_PROPERTY(bool lastActionFailed READ lastActionFailed NOTIFY lastActionFailedChanged)
    Q_PROPERTY(std::optional<tallowmark::TallowMarkDataTransferProgress> dataTransferProgress READ
                   dataTransferProgress NOTIFY dataTransferProgressChanged)
    Q_PROPERTY(bool isDataTransferInProgress READ isDataTransferInProgress NOTIFY isDataTransferInProgressChanged)
    Q_PROPERTY(bool usesFrostedCards READ usesFrostedCards NOTIFY usesFrostedCardsChanged)

public:
    struct Collaborators {
        DatabaseManager &databaseManager;
        HotCornerService &hotCornerService;
        OnboardingStateService &onboardingStateService;
        // The backup export, Markdown export and backup import (ServiceDataTransfers).
        DataTransfers &transfers;
        UserDefaults &userDefaults;
        FileManager &fileManager;
        LoginItem &loginItem;
        ApplicationAppearance &appearance;
        // Told after a data reset or an import changed the stored items.
        MemoryChangeNotifier &memoryChanges;
        // Measures the storage off the main thread (the transfer pool, which quitting stops).
        TransferPool &workers;
        // Reveals the data folder in the user's file manager.
        Workspace &workspace;
    };

    // Takes over the former product's preferences where ours hold nothing, reads the preferences,
    // renames the former icon cache, applies the theme, reads the launch-at-login state and starts
    // measuring the storage.
    explicit SettingsService(Collaborators collaborators, QObject *parent = nullptr);
    ~SettingsService() override;

    // Preferences. Assigning a new value writes it under its key, logs it and, for the theme,
    // applies it to every window; assigning the current value does nothing at all.
    ThemePreference themePreference() const { return m_themePreference; }
    void setThemePreference(ThemePreference value);
    CardStylePreference cardStylePreference() const { return m_cardStylePreference; }
    void setCardStylePreference(CardStylePreference value);
    bool reduceTransparency() const { return m_reduceTransparency; }
    void setReduceTransparency(bool value);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool value);
    bool developerModeEnabled() const { return m_developerModeEnabled; }
    void setDeveloperModeEnabled(bool value);
    bool showContextInspector() const { return m_showContextInspector; }
    void setShowContextInspector(bool value);
    bool showLogs() const { return m_showLogs; }
    void setShowLogs(bool value);

    // Glass card surfaces: the frosted style with transparency allowed.
    bool usesFrostedCards() const;

    bool launchAtLoginEnabled() const { return m_launchAtLoginEnabled; }
    LaunchAtLoginStatus launchAtLoginStatus() const { return m_launchAtLoginStatus; }
    const QString &launchAtLoginStatusText() const { return m_launchAtLoginStatusText; }
    const std::optional<QString> &launchAtLoginHelperText() const { return m_launchAtLoginHelperText; }

    // As last measured; every refresh replaces it as a whole, when the measuring ends.
    const StorageSummary &storageSummary() const { return m_storageSummary; }
    // What "Removed Media" holds, measured with the storage.
    const RemovedMediaSummary &removedMedia() const { return m_removedMedia; }

    const std::optional<QString> &lastActionMessage() const { return m_lastActionMessage; }
    bool lastActionFailed() const { return m_lastActionFailed; }

    // The latest step of the running transfer; nothing before its first step and once it ended.
    const std::optional<TallowMarkDataTransferProgress> &dataTransferProgress() const { return m_dataTransferProgress; }
    bool isDataTransferInProgress() const { return m_isDataTransferInProgress; }

    // The database file's path, even when opening it failed; "Unavailable" without a data folder.
    QString databasePath() const;
    // Linux programs carry no signature the system checks: always "Unavailable".
    QString codeSigningStatusDescription() const;

    FileManager &fileManager() const { return m_fileManager; }
    OnboardingStateService &onboardingStateService() const { return m_onboardingStateService; }

    // Re-reads the login item into the four launch-at-login properties.
    void refreshLaunchAtLoginStatus();
    // Starts measuring the storage on a worker; the newest request's result is published.
    void refreshStorageSummary();
    void setLaunchAtLoginEnabled(bool enabled);

    void revealDataFolder();
    void clearFaviconCache();
    void clearAppIconCache();
    void clearThumbnailCache();
    // Shows "Removed Media" in the file manager.
    void openRemovedMedia();
    // Deletes what "Removed Media" holds for good (the user was asked); the folder stays.
    void emptyRemovedMedia();
    void resetOnboarding();
    void resetHotCornerSettings();
    // Deletes every stored item and the four data folders' contents, resets the onboarding and
    // the two Debug switches.
    void resetDeveloperData();

    // Each starts one transfer, unless one is running.
    void exportBackupJSON();
    void exportNotesMarkdown();
    void importBackup();

signals:
    void themePreferenceChanged();
    void cardStylePreferenceChanged();
    void reduceTransparencyChanged();
    void reduceMotionChanged();
    void developerModeEnabledChanged();
    void showContextInspectorChanged();
    void showLogsChanged();
    void usesFrostedCardsChanged();
    void launchAtLoginEnabledChanged();
    void launchAtLoginStatusChanged();
    void launchAtLoginStatusTextChanged();
    void launchAtLoginHelperTextChanged();
    void storageSummaryChanged();
    void removedMediaChanged();
    void lastActionMessageChanged();
    void lastActionFailedChanged();
    void dataTransferProgressChanged();
    void isDataTransferInProgressChanged();

private:
    template <typename T, typename Key>
    void changePreference(T &field, T value, const Key &key, const char *logLabel, void (SettingsService::*changed)(),
                          void (SettingsService::*afterWrite)() = nullptr);
    void applyAppearancePreference();
    void publishLaunchAtLogin(bool enabled, LaunchAtLoginStatus status, const QString &text,
                              const std::optional<QString> &helper);

    LocalDataFolders::Locations storageLocations() const;
    std::optional<QString> dataFolderPath(LocalDataFolders::Folder folder) const;
    std::optional<QString> removedMediaPath() const;
    // Each cache's own sentences: a language may not build them from one name.
    struct CacheSentences {
        QString unavailable;
        QString failed;
        QString cleared;
    };
    // label: the cache's name in the log.
    // `logLabel` names the cache in the log only (English, as every log line); the user reads `sentences`.
    void clearDirectoryContents(LocalDataFolders::Folder folder, const QString &logLabel, const CacheSentences &sentences);
    bool clearAllPersistedData(QString &error);

    template <typename Result>
    using TransferStarter = std::function<void(TransferProgressHandler, std::function<void(TransferOutcome<std::optional<Result>>)>)>;
    // The sentence a failed transfer reports, from what it failed with.
    using FailureSentence = std::function<QString(const std::exception_ptr &)>;
    template <typename Result>
    void runTransfer(const TransferStarter<Result> &start, std::function<void(const Result &)> succeeded,
                     const FailureSentence &failureSentence, const QString &failureLogLabel);
    void beginDataTransfer();
    void endDataTransfer();
    void setDataTransferProgress(std::optional<TallowMarkDataTransferProgress> progress);
    void setDataTransferInProgress(bool inProgress);

    void reportSuccess(const QString &message);
    void reportFailure(const QString &message);
    void report(const QString &message, bool failed);
    void log(const QString &message, TallowMarkDiagnosticsLevel level = TallowMarkDiagnosticsLevel::verbose) const;

    DatabaseManager &m_databaseManager;
    HotCornerService &m_hotCornerService;
    OnboardingStateService &m_onboardingStateService;
    DataTransfers &m_transfers;
    UserDefaults &m_userDefaults;
    FileManager &m_fileManager;
    LoginItem &m_loginItem;
    ApplicationAppearance &m_appearance;
    MemoryChangeNotifier &m_memoryChanges;
    TransferPool &m_workers;
    Workspace &m_workspace;
    Logger m_logger{QStringLiteral("Settings")};

    ThemePreference m_themePreference = ThemePreference::system;
    CardStylePreference m_cardStylePreference = CardStylePreference::frosted;
    bool m_reduceTransparency = false;
    bool m_reduceMotion = false;
    bool m_developerModeEnabled = false;
    bool m_showContextInspector = false;
    bool m_showLogs = false;
    bool m_launchAtLoginEnabled = false;
    LaunchAtLoginStatus m_launchAtLoginStatus = LaunchAtLoginStatus::unavailable;
    QString m_launchAtLoginStatusText = SettingsText::tr("Checking");
    std::optional<QString> m_launchAtLoginHelperText;
    StorageSummary m_storageSummary;
    RemovedMediaSummary m_removedMedia;
    std::optional<QString> m_lastActionMessage;
    bool m_lastActionFailed = false;
    std::optional<TallowMarkDataTransferProgress> m_dataTransferProgress;
    bool m_isDataTransferInProgress = false;

    DataTransferChannel m_transferChannel;
    // Only the newest measuring publishes its result.
    quint64 m_storageMeasuring = 0;
};

} // namespace tallowmark
