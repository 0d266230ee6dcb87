#include "settings/DataSettingsView.h"

#include "settings/ExportProgressView.h"
#include "settings/SettingsDivider.h"
#include "settings/SettingsGroupTitle.h"
#include "settings/SettingsRow.h"
#include "settings/SettingsText.h"
#include "store/MediaLeftoverSweep.h"
#include "views/ByteCountFormatter.h"
#include "views/Painting.h"
#include "views/PlatformTexts.h"
#include "views/SettingsTheme.h"
#include "views/TextLabel.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

#include <limits>

namespace tallowmark {

namespace Data = Theme::DataPage;
namespace Page = Theme::SettingsPage;

namespace {

// A caption over a figure on a small tile, as wide as its content.
class StorageChip final : public QWidget {
public:
    StorageChip(const QString &title, TextLabel *value, QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(int(Data::chipPaddingX), int(Data::chipPaddingY), int(Data::chipPaddingX),
                                   int(Data::chipPaddingY));
        column->setSpacing(int(Data::chipTextSpacing));
        column->addWidget(new TextLabel({title, Theme::font(Data::chipTitleFontSize, QFont::Medium), Data::chipTitle, 1}, this));
        value->setParent(this);
        column->addWidget(value);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::fillRounded(painter, rect(), Data::chipCornerRadius, QColor(Data::chipFill));
    }
};

TextLabel::Props chipValue(qint64 bytes)
{
    return {ByteCountFormatter::text(bytes), Theme::font(Data::chipValueFontSize, QFont::DemiBold), Data::chipValue, 1};
}

TextLabel::Props cacheSize(qint64 bytes)
{
    return {ByteCountFormatter::text(bytes), Theme::font(Data::cacheSizeFontSize, QFont::DemiBold), Data::cacheSize, 1,
            true};
}

qint64 cacheBytes(const StorageSummary &storage)
{
    return storage.thumbnailBytes + storage.faviconBytes + storage.appIconBytes;
}

} // namespace

DataSettingsView::DataSettingsView(Props props, Callbacks callbacks, QWidget *parent)
    : SettingsPageView(SettingsText::tr("Data"),
                       SettingsText::tr("See where TallowMark stores everything locally, export what matters, and clear "
                                        "lightweight caches."),
                       parent)
    , m_props(std::move(props))
    , m_callbacks(std::move(callbacks))
{
    addFeedbackBanner();
    m_progress = new ExportProgressView({}, this);
    m_progress->hide();
    column()->addWidget(m_progress);

    SettingsSurface *storage = addCard(Page::cardSpacing);
    storage->content()->addWidget(new SettingsGroupTitle({SettingsText::tr("Local Storage"), std::nullopt}, storage));
    m_location = new SettingsRow({}, actionButton(PlatformTexts::text(u"Reveal in Finder"), &Callbacks::onRevealDataFolder),
                                 storage);
    storage->content()->addWidget(m_location);
    storage->content()->addWidget(new SettingsDivider(storage));
    auto *chips = new QHBoxLayout;
    chips->setSpacing(int(Data::chipSpacing));
    for (const QString &title : {SettingsText::tr("Database"), SettingsText::tr("Attachments"), SettingsText::tr("Cache"),
                                 SettingsText::tr("Total")}) {
        auto *value = new TextLabel(chipValue(0));
        chips->addWidget(new StorageChip(title, value, storage), 0, Qt::AlignVCenter);
        m_chips.append({title, value});
    }
    chips->addStretch(1);
    storage->content()->addLayout(chips);
    storage->content()->addWidget(
        new TextLabel({SettingsText::tr("Exports are saved locally to the destination you choose. TallowMark does not upload "
                                        "your data."),
                       Theme::font(Page::noteFontSize), Page::note, 0},
                      storage));
    // The images no item named, which the start-up sweep moved aside rather than deleting them.
    m_removedMediaDivider = new SettingsDivider(storage);
    storage->content()->addWidget(m_removedMediaDivider);
    auto *removedActions = new QWidget;
    auto *removedButtons = new QHBoxLayout(removedActions);
    removedButtons->setContentsMargins(0, 0, 0, 0);
    removedButtons->setSpacing(int(Data::cacheSpacing));
    removedButtons->addWidget(actionButton(SettingsText::tr("Open"), &Callbacks::onOpenRemovedMedia), 0, Qt::AlignVCenter);
    removedButtons->addWidget(actionButton(SettingsText::tr("Empty…"), &Callbacks::onEmptyRemovedMedia), 0, Qt::AlignVCenter);
    m_removedMedia = new SettingsRow({}, removedActions, storage);
    storage->content()->addWidget(m_removedMedia);

    SettingsSurface *exports = addCard(Page::cardSpacing);
    exports->content()->addWidget(new SettingsGroupTitle({SettingsText::tr("Export"), std::nullopt}, exports));
    const auto transferRow = [&](const QString &title, const QString &detail, const QString &button,
                                 std::function<void()> Callbacks::*action) {
        // Not disabled while a transfer runs, so that the keyboard stays where it was through the
        // file chooser and the transfer; a press meanwhile starts nothing.
        QAbstractButton *control = secondaryButton(button, [this, action] {
            if (!m_props.transferInProgress && m_callbacks.*action)
                (m_callbacks.*action)();
        });
        m_transferButtons.append(control);
        exports->content()->addWidget(new SettingsRow({title, detail}, control, exports));
    };
    transferRow(SettingsText::tr("Export backup as JSON"),
                SettingsText::tr("Save contexts, notes, tasks, links, media, projects, and attachment files in a full local "
                                 "backup bundle."),
                SettingsText::tr("Export JSON"), &Callbacks::onExportBackupJSON);
    exports->content()->addWidget(new SettingsDivider(exports));
    transferRow(SettingsText::tr("Export notes as Markdown"),
                SettingsText::tr("Create a readable folder export grouped by app, project, and website context."),
                SettingsText::tr("Export Markdown"), &Callbacks::onExportNotesMarkdown);
    exports->content()->addWidget(new SettingsDivider(exports));
    transferRow(SettingsText::tr("Import backup"),
                SettingsText::tr("Import a local backup bundle without replacing existing TallowMark data."),
                SettingsText::tr("Import Backup"), &Callbacks::onImportBackup);

    SettingsSurface *caches = addCard(Page::cardSpacing);
    caches->content()->addWidget(new SettingsGroupTitle({SettingsText::tr("Cache"), std::nullopt}, caches));
    addCacheRow(caches, SettingsText::tr("Favicons"), SettingsText::tr("Website icons fetched for website memory."), m_favicons,
                &Callbacks::onClearFaviconCache);
    caches->content()->addWidget(new SettingsDivider(caches));
    addCacheRow(caches, SettingsText::tr("App icons"), SettingsText::tr("Cached app icons used across TallowMark."), m_appIcons,
                &Callbacks::onClearAppIconCache);
    caches->content()->addWidget(new SettingsDivider(caches));
    addCacheRow(caches, SettingsText::tr("Thumbnails"), SettingsText::tr("Image previews generated for media items."),
                m_thumbnails, &Callbacks::onClearThumbnailCache);
    refresh();
}

QAbstractButton *DataSettingsView::actionButton(const QString &title, std::function<void()> Callbacks::*action)
{
    return secondaryButton(title, m_callbacks.*action);
}

void DataSettingsView::addCacheRow(SettingsSurface *card, const QString &title, const QString &detail, CacheRow &row,
                                   std::function<void()> Callbacks::*action)
{
    auto *accessory = new QWidget;
    auto *controls = new QHBoxLayout(accessory);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(int(Data::cacheSpacing));
    row.size = new TextLabel(cacheSize(0), accessory);
    controls->addWidget(row.size, 0, Qt::AlignVCenter);
    controls->addWidget(actionButton(SettingsText::tr("Clear"), action), 0, Qt::AlignVCenter);
    card->content()->addWidget(new SettingsRow({title, detail}, accessory, card));
}

void DataSettingsView::apply(Props props)
{
    if (props == m_props)
        return;
    m_props = std::move(props);
    refresh();
}

SettingsRow *DataSettingsView::visibleRemovedMediaRow() const
{
    return m_removedMedia->isHidden() ? nullptr : m_removedMedia;
}

QString DataSettingsView::removedMediaDetail(const RemovedMediaSummary &removed)
{
    const int images = int(qMin<qint64>(removed.images, std::numeric_limits<int>::max()));
    if (!removed.lastMoved)
        return SettingsText::tr("%n images no item named were moved here. They stay until you empty the folder.", nullptr, images);
    return SettingsText::tr("%n images no item named were moved here, the latest on %1. They stay until you empty the folder.",
                            nullptr, images)
        .arg(QLocale().toString(*removed.lastMoved, QLocale::LongFormat));
}

ExportProgressView *DataSettingsView::visibleProgress() const
{
    return m_progress->isHidden() ? nullptr : m_progress;
}

QList<std::pair<QString, QString>> DataSettingsView::storageChips() const
{
    QList<std::pair<QString, QString>> result;
    for (const auto &[title, value] : m_chips)
        result.append({title, value->props().text});
    return result;
}

void DataSettingsView::refresh()
{
    applySurfaceStyle(m_props.surface);
    applyFeedback(m_props.feedback);
    if (m_props.transferProgress)
        m_progress->apply({*m_props.transferProgress});
    m_progress->setVisible(m_props.transferProgress.has_value());

    m_location->apply({SettingsText::tr("Data location"), m_props.dataLocation, true, true});
    const bool removed = m_props.removedMedia.images > 0;
    m_removedMediaDivider->setVisible(removed);
    m_removedMedia->setVisible(removed);
    // The folder's own name, as the file manager shows it.
    m_removedMedia->apply({QString::fromLatin1(MediaLeftoverSweep::removedMediaFolderName),
                           removedMediaDetail(m_props.removedMedia)});
    const StorageSummary &storage = m_props.storage;
    const qint64 figures[] = {storage.databaseBytes, storage.attachmentsBytes, cacheBytes(storage),
                              storage.databaseBytes + storage.attachmentsBytes + cacheBytes(storage)};
    for (qsizetype i = 0; i < m_chips.size(); ++i)
        m_chips[i].second->apply(chipValue(figures[i]));
    m_favicons.size->apply(cacheSize(storage.faviconBytes));
    m_appIcons.size->apply(cacheSize(storage.appIconBytes));
    m_thumbnails.size->apply(cacheSize(storage.thumbnailBytes));
}

} // namespace tallowmark

#include "moc_DataSettingsView.cpp"
