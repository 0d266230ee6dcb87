#pragma once

#include "settings/SettingsPageView.h"
#include "settings/StorageSummary.h"
#include "transfer/TallowMarkDataTransferProgress.h"

#include <QList>

#include <functional>
#include <optional>

class QAbstractButton;

namespace tallowmark {

class ExportProgressView;
class SettingsRow;
class TextLabel;

// The Data page: where the local store lives and how much room it takes, the backup export, the
// Markdown export and the backup import with the progress of a running one, and the three caches
// to clear. It measures nothing itself: it shows the figures it is given.
class DataSettingsView final : public SettingsPageView {
    Q_OBJECT

public:
    struct Props {
        QString dataLocation;
        StorageSummary storage;
        // Shown while the folder holds images.
        RemovedMediaSummary removedMedia;
        std::optional<TallowMarkDataTransferProgress> transferProgress;
        bool transferInProgress = false;
        SettingsFeedback feedback;
        SettingsSurface::Style surface;

        bool operator==(const Props &) const = default;
    };

    struct Callbacks {
        std::function<void()> onRevealDataFolder;
        std::function<void()> onExportBackupJSON;
        std::function<void()> onExportNotesMarkdown;
        std::function<void()> onImportBackup;
        std::function<void()> onClearFaviconCache;
        std::function<void()> onClearAppIconCache;
        std::function<void()> onClearThumbnailCache;
        std::function<void()> onOpenRemovedMedia;
        // Asks first: what the folder holds goes for good.
        std::function<void()> onEmptyRemovedMedia;
    };

    DataSettingsView(Props props, Callbacks callbacks, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }

    // Nothing while no transfer step shows.
    ExportProgressView *visibleProgress() const;
    // The four chips' titles and values, in order.
    QList<std::pair<QString, QString>> storageChips() const;
    // The export and import buttons.
    const QList<QAbstractButton *> &transferButtons() const { return m_transferButtons; }
    // The row of "Removed Media"; nothing while the folder holds no image.
    SettingsRow *visibleRemovedMediaRow() const;
    // What the row says of the folder.
    static QString removedMediaDetail(const RemovedMediaSummary &removed);

private:
    struct CacheRow {
        TextLabel *size = nullptr;
    };

    void addCacheRow(SettingsSurface *card, const QString &title, const QString &detail, CacheRow &row,
                     std::function<void()> Callbacks::*action);
    QAbstractButton *actionButton(const QString &title, std::function<void()> Callbacks::*action);
    void refresh();

    Props m_props;
    Callbacks m_callbacks;
    ExportProgressView *m_progress = nullptr;
    SettingsRow *m_location;
    QWidget *m_removedMediaDivider = nullptr;
    SettingsRow *m_removedMedia = nullptr;
    QList<std::pair<QString, TextLabel *>> m_chips;
    QList<QAbstractButton *> m_transferButtons;
    CacheRow m_favicons;
    CacheRow m_appIcons;
    CacheRow m_thumbnails;
};

} // namespace tallowmark
