#include "overlay/card/CardMediaPreview.h"

#include "overlay/OverlayPlacementService.h"
#include "overlay/ScreenLocator.h"
#include "overlay/card/CardLists.h"
#include "overlay/card/CardSelection.h"
#include "overlay/card/CardStatusLine.h"
#include "overlay/card/CardSupport.h"
#include "overlay/card/CardWindow.h"
#include "platform/Pasteboard.h"
#include "platform/Workspace.h"
#include "store/MediaStorageService.h"

#include <QFuture>
#include <QMimeDatabase>

#include <algorithm>
#include <cmath>

namespace tallowmark {

namespace Placement = OverlayPlacementService;

CardMediaPreview::CardMediaPreview(Services services, CardWindow &window, const CardLists &lists,
                                   CardSelection &selection, CardStatusLine &statusLine, ContentMaker makeContent,
                                   QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_window(window)
    , m_lists(lists)
    , m_selection(selection)
    , m_statusLine(statusLine)
    , m_makeContent(std::move(makeContent))
{
}

CardMediaPreview::~CardMediaPreview() = default;

PanelSurface &CardMediaPreview::makePanelIfNeeded()
{
    if (m_panel)
        return *m_panel;
    MediaPreviewPanelCallbacks callbacks;
    callbacks.onEscapePressed = [this] { close(true); };
    // Ordering the panel out also takes its keyboard; that loss is the close itself.
    callbacks.onDidResignKey = [this] {
        if (!m_isClosing && m_panel && m_panel->isShown())
            close(true);
    };
    m_panel = m_services.panels.makeMediaPreviewPanel(std::move(callbacks));
    m_panel->setFrame(QRect(0, 0, 640, 480));
    m_panel->setLevel(PanelLevel::status);
    return *m_panel;
}

void CardMediaPreview::present(PanelSurface &panel, const ScreenGeometry &screen)
{
    panel.orderFrontRegardless();
    panel.makeKeyAndOrderFront(0);
    cardLog(QStringLiteral("media preview presented screenFrame=") + Placement::rectText(screen.frame.toRect())
            + QStringLiteral(" panelFrame=") + Placement::rectText(panel.frame()));
}

void CardMediaPreview::close(bool refocusCard)
{
    if (!m_panel) {
        m_shownItemID.reset();
        return;
    }
    m_isClosing = true;
    m_panel->orderOut();
    m_isClosing = false;
    m_shownItemID.reset();
    if (!refocusCard)
        return;
    // One turn later, so the closing event has finished first.
    QMetaObject::invokeMethod(this, [this] { m_window.takeKeyboardBack(); }, Qt::QueuedConnection);
}

QRect CardMediaPreview::frame(QSize panelSize, const ScreenGeometry &screen) const
{
    const QRect area = screen.visibleFrame.toRect();
    // Without a panel, the card's frame is where the quick card would stand at its corner.
    return Placement::mediaPreviewFrame(panelSize, area, m_window.cardFrame(area));
}

bool CardMediaPreview::holds(const QPointF &point) const
{
    return m_panel && m_panel->isShown() && ScreenLocator::contains(QRectF(m_panel->frame()), point);
}

std::optional<AttachmentRecord> CardMediaPreview::listedAttachment(const QString &itemId) const
{
    const AttachmentsByNoteID &attachments = m_lists.mediaAttachmentsByNoteID();
    const auto attachment = attachments.constFind(itemId);
    return attachment == attachments.cend() ? std::nullopt : std::optional(*attachment);
}

std::optional<MediaItem> CardMediaPreview::mediaItem(const NoteRecord &item) const
{
    const std::optional<AttachmentRecord> attachment = listedAttachment(item.id);
    if (item.type != NoteType::media || !attachment)
        return std::nullopt;
    return MediaItem{item, *attachment};
}

void CardMediaPreview::open(const NoteRecord &item)
{
    const std::optional<MediaItem> media = mediaItem(item);
    if (!media)
        return;
    m_selection.select(item.id);
    if (m_window.mode() == OverlayMode::expandedContext)
        m_selection.preview(item.id);
    else
        presentPanel(*media);
}

void CardMediaPreview::presentPanel(const MediaItem &item)
{
    const std::optional<ScreenGeometry> screen = m_window.cardScreen();
    if (!screen)
        return;
    const quint64 request = ++m_requests;
    const quint64 session = m_window.hides();
    // Decoding a large image takes longer than a frame: it is read on the worker, no larger than
    // the screen shows it.
    const QSizeF screenSize = screen->frame.size();
    const int previewSide = int(std::ceil(std::max(screenSize.width(), screenSize.height()) * 2));
    whenFinished(
        this, m_services.mediaStorage.readAttachmentImage(item.attachment.filePath, previewSide),
        [this, item, screen = *screen, request, session](QFuture<QImage> finished) {
            const QImage read = finished.resultCount() ? finished.result() : QImage();
            // A newer preview, another opening or face, or an item no longer listed: nothing to show.
            if (request != m_requests || session != m_window.hides() || m_window.mode() != OverlayMode::quickCard
                || !mediaItem(item.note))
                return;
            const std::optional<QImage> image = read.isNull() ? std::nullopt : std::optional<QImage>(read);
            const Presentation shown = presentation(item, image, screen);
            const NoteRecord note = item.note;
            // The panel and its content live as long as this part; the actions reach it directly.
            MediaPreviewContent content{item,
                                        shown.image,
                                        shown.displayImageSize,
                                        [this, note] { copy(note); },
                                        [this, note] { reveal(note); },
                                        [this, note] { openExternally(note); },
                                        [this] { close(true); }};
            PanelSurface &panel = makePanelIfNeeded();
            if (m_makeContent)
                panel.setContent(m_makeContent(std::move(content)));
            panel.setFrame(shown.frame);
            panel.layoutContent();
            panel.setLevel(PanelLevel::status);
            present(panel, screen);
            m_shownItemID = note.id;
            cardLog(QStringLiteral("media preview opened noteId=") + note.id + QStringLiteral(" attachmentPath=")
                    + item.attachment.filePath);
        });
}

CardMediaPreview::Presentation CardMediaPreview::presentation(const MediaItem &item, const std::optional<QImage> &image,
                                                              const ScreenGeometry &screen) const
{
    const AttachmentRecord &attachment = item.attachment;
    QSizeF source;
    if (attachment.width && attachment.height && *attachment.width >= 1 && *attachment.height >= 1)
        source = QSizeF(qreal(*attachment.width), qreal(*attachment.height));
    else if (image)
        source = image->size();
    // Anything else counts 640 by 480.
    const Placement::MediaPreviewSizes sizes = Placement::mediaPreviewSizes(source, screen.visibleFrame.toRect());
    return {image, sizes.displayImageSize, frame(sizes.panelSize, screen)};
}

void CardMediaPreview::copy(const NoteRecord &item)
{
    const std::optional<AttachmentRecord> attachment = listedAttachment(item.id);
    if (!attachment)
        return;
    m_selection.select(item.id);
    // An unreadable file leaves the clipboard as it was and shows nothing.
    whenFinished(this, m_services.mediaStorage.readAttachmentImage(attachment->filePath), [this](QFuture<QImage> finished) {
        const QImage image = finished.resultCount() ? finished.result() : QImage();
        if (image.isNull())
            return;
        m_services.pasteboard.writeImage(image);
        m_statusLine.show(QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Copied")), CardStatusLine::successColor());
    });
}

void CardMediaPreview::reveal(const NoteRecord &item)
{
    const std::optional<AttachmentRecord> attachment = listedAttachment(item.id);
    if (!attachment)
        return;
    m_selection.select(item.id);
    // Stored paths come from rows an import can fill: only our own image files are shown.
    if (!m_services.mediaStorage.isAttachmentFile(attachment->filePath)) {
        cardLog(QStringLiteral("warning: reveal refused; not an attachment file itemId=") + item.id,
                TallowMarkDiagnosticsLevel::warning);
        return;
    }
    m_services.workspace.revealFile(attachment->filePath);
}

void CardMediaPreview::openExternally(const NoteRecord &item)
{
    const std::optional<AttachmentRecord> attachment = listedAttachment(item.id);
    if (!attachment)
        return;
    m_selection.select(item.id);
    // The desktop opener runs what it is handed (a .desktop file starts a program): only our own
    // files, and only images.
    const QString &path = attachment->filePath;
    if (!m_services.mediaStorage.isAttachmentFile(path)
        || !QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().startsWith(QLatin1String("image/"))) {
        cardLog(QStringLiteral("warning: open refused; not an attachment image itemId=") + item.id,
                TallowMarkDiagnosticsLevel::warning);
        return;
    }
    m_services.workspace.openURL(QUrl::fromLocalFile(path));
}

} // namespace tallowmark
