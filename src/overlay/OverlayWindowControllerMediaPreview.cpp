// The floating panel beside the card that previews one stored image, and the other ways a stored
// image is handed on: the clipboard, the file manager, its default application, the expanded view.
#include "overlay/OverlayWindowController.h"

#include "overlay/OverlayPlacementService.h"
#include "platform/Pasteboard.h"
#include "platform/Workspace.h"
#include "store/MediaStorageService.h"

#include <QFuture>
#include <QGuiApplication>
#include <QMimeDatabase>

#include <algorithm>
#include <cmath>

namespace tallowmark {

namespace Placement = OverlayPlacementService;

PanelSurface &OverlayWindowController::makeMediaPreviewPanelIfNeeded()
{
    if (m_mediaPreviewPanel)
        return *m_mediaPreviewPanel;
    MediaPreviewPanelCallbacks callbacks;
    callbacks.onEscapePressed = [this] { closeMediaPreviewPanel(true); };
    // Ordering the panel out also takes its keyboard; that loss is the close itself.
    callbacks.onDidResignKey = [this] {
        if (!m_isClosingMediaPreviewPanel && m_mediaPreviewPanel && m_mediaPreviewPanel->isShown())
            closeMediaPreviewPanel(true);
    };
    m_mediaPreviewPanel = m_panelFactory.makeMediaPreviewPanel(std::move(callbacks));
    m_mediaPreviewPanel->setFrame(QRect(0, 0, 640, 480));
    m_mediaPreviewPanel->setLevel(PanelLevel::status);
    return *m_mediaPreviewPanel;
}

void OverlayWindowController::presentMediaPreviewPanel(PanelSurface &panel, const ScreenGeometry &screen)
{
    panel.orderFrontRegardless();
    panel.makeKeyAndOrderFront(0);
    log(QStringLiteral("media preview presented screenFrame=") + Placement::rectText(screen.frame.toRect())
        + QStringLiteral(" panelFrame=") + Placement::rectText(panel.frame()));
}

void OverlayWindowController::closeMediaPreviewPanel(bool refocusQuickCard)
{
    if (!m_mediaPreviewPanel) {
        m_previewPanelMediaNoteID.reset();
        return;
    }
    m_isClosingMediaPreviewPanel = true;
    m_mediaPreviewPanel->orderOut();
    m_isClosingMediaPreviewPanel = false;
    m_previewPanelMediaNoteID.reset();
    if (!refocusQuickCard)
        return;
    // One turn later, so the closing event has finished first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_window.takeKeyboardBack();
        },
        Qt::QueuedConnection);
}

QRect OverlayWindowController::mediaPreviewFrame(QSize panelSize, const ScreenGeometry &screen) const
{
    const QRect area = screen.visibleFrame.toRect();
    // Without a panel, the card's frame is where the quick card would stand at its corner.
    return Placement::mediaPreviewFrame(panelSize, area, m_window.cardFrame(area));
}

// --- Stored images of the listed items ---

std::optional<AttachmentRecord> OverlayWindowController::listedAttachment(const QString &itemId) const
{
    const auto attachment = m_mediaAttachmentsByNoteID.constFind(itemId);
    return attachment == m_mediaAttachmentsByNoteID.cend() ? std::nullopt : std::optional(*attachment);
}

std::optional<MediaItem> OverlayWindowController::mediaItem(const NoteRecord &item) const
{
    const std::optional<AttachmentRecord> attachment = listedAttachment(item.id);
    if (item.type != NoteType::media || !attachment)
        return std::nullopt;
    return MediaItem{item, *attachment};
}

void OverlayWindowController::openMediaPreviewFromView(const NoteRecord &item)
{
    const std::optional<MediaItem> media = mediaItem(item);
    if (!media)
        return;
    m_selection.select(item.id);
    if (m_window.mode() == OverlayMode::expandedContext)
        m_selection.preview(item.id);
    else
        presentMediaPreviewPanel(*media);
}

void OverlayWindowController::presentMediaPreviewPanel(const MediaItem &item)
{
    const std::optional<ScreenGeometry> screen = m_window.cardScreen();
    if (!screen)
        return;
    const quint64 request = ++m_mediaPreviewRequests;
    const quint64 session = m_window.hides();
    // Decoding a large image takes longer than a frame: it is read on the worker, no larger than
    // the screen shows it.
    const QSizeF screenSize = screen->frame.size();
    const int previewSide = int(std::ceil(std::max(screenSize.width(), screenSize.height()) * 2));
    whenFinished(
        m_mediaStorageService.readAttachmentImage(item.attachment.filePath, previewSide),
        [this, item, screen = *screen, request, session](QFuture<QImage> finished) {
            const QImage read = finished.resultCount() ? finished.result() : QImage();
            // A newer preview, another opening or face, or an item no longer listed: nothing to show.
            if (request != m_mediaPreviewRequests || session != m_window.hides() || m_window.mode() != OverlayMode::quickCard
                || !mediaItem(item.note))
                return;
            const std::optional<QImage> image = read.isNull() ? std::nullopt : std::optional<QImage>(read);
            const MediaPreviewPresentation presentation = makeMediaPreviewPresentation(item, image, screen);
            const NoteRecord note = item.note;
            // The panel and its content live as long as the controller; the actions reach it directly.
            MediaPreviewContent content{item,
                                        presentation.image,
                                        presentation.displayImageSize,
                                        [this, note] { copyMediaFromView(note); },
                                        [this, note] { revealMediaFromView(note); },
                                        [this, note] { openMediaExternallyFromView(note); },
                                        [this] { closeMediaPreviewPanel(true); }};
            PanelSurface &panel = makeMediaPreviewPanelIfNeeded();
            if (m_callbacks.makeMediaPreviewContent)
                panel.setContent(m_callbacks.makeMediaPreviewContent(std::move(content)));
            panel.setFrame(presentation.frame);
            panel.layoutContent();
            panel.setLevel(PanelLevel::status);
            presentMediaPreviewPanel(panel, screen);
            m_previewPanelMediaNoteID = note.id;
            log(QStringLiteral("media preview opened noteId=") + note.id + QStringLiteral(" attachmentPath=")
                + item.attachment.filePath);
        });
}

OverlayWindowController::MediaPreviewPresentation OverlayWindowController::makeMediaPreviewPresentation(
    const MediaItem &item, const std::optional<QImage> &image, const ScreenGeometry &screen) const
{
    const AttachmentRecord &attachment = item.attachment;
    QSizeF source;
    if (attachment.width && attachment.height && *attachment.width >= 1 && *attachment.height >= 1)
        source = QSizeF(qreal(*attachment.width), qreal(*attachment.height));
    else if (image)
        source = image->size();
    // Anything else counts 640 by 480.
    const Placement::MediaPreviewSizes sizes = Placement::mediaPreviewSizes(source, screen.visibleFrame.toRect());
    return {image, sizes.displayImageSize, mediaPreviewFrame(sizes.panelSize, screen)};
}

void OverlayWindowController::copyMediaFromView(const NoteRecord &item)
{
    const std::optional<AttachmentRecord> attachment = listedAttachment(item.id);
    if (!attachment)
        return;
    m_selection.select(item.id);
    // An unreadable file leaves the clipboard as it was and shows nothing.
    whenFinished(m_mediaStorageService.readAttachmentImage(attachment->filePath), [this](QFuture<QImage> finished) {
        const QImage image = finished.resultCount() ? finished.result() : QImage();
        if (image.isNull())
            return;
        m_pasteboard.writeImage(image);
        showSaveStatus(QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Copied")), successStatusColor());
    });
}

void OverlayWindowController::revealMediaFromView(const NoteRecord &item)
{
    const std::optional<AttachmentRecord> attachment = listedAttachment(item.id);
    if (!attachment)
        return;
    m_selection.select(item.id);
    // Stored paths come from rows an import can fill: only our own image files are shown.
    if (!m_mediaStorageService.isAttachmentFile(attachment->filePath)) {
        log(QStringLiteral("warning: reveal refused; not an attachment file itemId=") + item.id, TallowMarkDiagnosticsLevel::warning);
        return;
    }
    m_workspace.revealFile(attachment->filePath);
}

void OverlayWindowController::openMediaExternallyFromView(const NoteRecord &item)
{
    const std::optional<AttachmentRecord> attachment = listedAttachment(item.id);
    if (!attachment)
        return;
    m_selection.select(item.id);
    // The desktop opener runs what it is handed (a .desktop file starts a program): only our own
    // files, and only images.
    const QString &path = attachment->filePath;
    if (!m_mediaStorageService.isAttachmentFile(path)
        || !QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().startsWith(
            QLatin1String("image/"))) {
        log(QStringLiteral("warning: open refused; not an attachment image itemId=") + item.id, TallowMarkDiagnosticsLevel::warning);
        return;
    }
    m_workspace.openURL(QUrl::fromLocalFile(path));
}

void OverlayWindowController::openMediaInExpandedFromView(const NoteRecord &item)
{
    if (item.type != NoteType::media)
        return;
    closeMediaPreviewPanel(false);
    m_selection.select(item.id);
    setQuickCardTab(QuickCardTab::media);
    m_selection.preview(std::nullopt);
    transition(OverlayMode::expandedContext);
}

} // namespace tallowmark
