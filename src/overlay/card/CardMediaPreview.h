#pragma once

#include "overlay/MediaPreviewContent.h"
#include "overlay/PanelSurface.h"
#include "platform/PointerAndScreens.h"
#include "store/AttachmentRecord.h"
#include "store/MediaItem.h"
#include "store/NoteRecord.h"

#include <QImage>
#include <QObject>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace tallowmark {

class CardLists;
class CardSelection;
class CardStatusLine;
class CardWindow;
class MediaStorageService;
class Pasteboard;
class Workspace;

// The stored images of the listed items: the floating panel beside the quick card that previews one
// (built on first use, then only shown and hidden), the expanded view's preview inside the card, and
// the other ways an image is handed on (the clipboard, the file manager, its default application).
class CardMediaPreview final : public QObject {
    Q_OBJECT

public:
    // The panel's content for one image; the panel owns what it returns.
    using ContentMaker = std::function<QWidget *(MediaPreviewContent content)>;
    struct Services {
        PanelFactory &panels;
        MediaStorageService &mediaStorage;
        Pasteboard &pasteboard;
        Workspace &workspace;
    };

    CardMediaPreview(Services services, CardWindow &window, const CardLists &lists, CardSelection &selection,
                     CardStatusLine &statusLine, ContentMaker makeContent, QObject *parent = nullptr);
    ~CardMediaPreview() override;

    // In the quick card the floating panel beside the card; in the expanded view the in-card preview.
    void open(const NoteRecord &item);
    void copy(const NoteRecord &item);
    void reveal(const NoteRecord &item);
    void openExternally(const NoteRecord &item);

    PanelSurface *panel() const { return m_panel.get(); }
    PanelSurface &makePanelIfNeeded();
    void present(PanelSurface &panel, const ScreenGeometry &screen);
    // The card gets the keyboard back one turn later when asked to.
    void close(bool refocusCard);
    // The panel's place beside the card on the screen.
    QRect frame(QSize panelSize, const ScreenGeometry &screen) const;
    // The item the panel shows.
    const std::optional<QString> &shownItemID() const { return m_shownItemID; }
    void setShownItemID(std::optional<QString> id) { m_shownItemID = std::move(id); }
    // A point (global) on the shown panel.
    bool holds(const QPointF &point) const;

private:
    struct Presentation {
        std::optional<QImage> image;
        QSize displayImageSize;
        QRect frame;
    };
    // The attachment of a listed media item, as loaded with the lists.
    std::optional<AttachmentRecord> listedAttachment(const QString &itemId) const;
    // The listed media item of an item, with its attachment.
    std::optional<MediaItem> mediaItem(const NoteRecord &item) const;
    // The image is read on the media storage's worker; the panel appears when it is read, unless a
    // newer preview was asked for or the card went away meanwhile.
    void presentPanel(const MediaItem &item);
    Presentation presentation(const MediaItem &item, const std::optional<QImage> &image,
                              const ScreenGeometry &screen) const;

    const Services m_services;
    CardWindow &m_window;
    const CardLists &m_lists;
    CardSelection &m_selection;
    CardStatusLine &m_statusLine;
    const ContentMaker m_makeContent;
    std::unique_ptr<PanelSurface> m_panel;
    std::optional<QString> m_shownItemID;
    bool m_isClosing = false;
    // Counts previews asked for; a preview whose image arrives after a newer one was asked is dropped.
    quint64 m_requests = 0;
};

} // namespace tallowmark
