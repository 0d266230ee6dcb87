// A pasted image waits in the composer until Return stores it as a media item: the item row, then the
// files on the media storage's worker, then the attachment row; a failure undoes the steps before it.
#include "overlay/OverlayWindowController.h"

#include "platform/BackgroundThread.h"
#include "store/AttachmentRepository.h"
#include "store/ClipboardImageService.h"
#include "store/ImageDecoding.h"
#include "store/MediaStorageService.h"
#include "store/NoteRepository.h"

#include <QFuture>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <stdexcept>
#include <utility>

namespace tallowmark {

namespace {

const QString imageSaveFailedMessage = QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Couldn’t save image. Try copying it again."));
const QString stillReceivingMessage = QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "The image is still arriving."));

} // namespace

void OverlayWindowController::handlePasteImageFromView(const ClipboardImagePayload &payload)
{
    const bool placeDropped = m_receivingImageID && payload.id != *m_receivingImageID
                              && !(m_pendingMedia && m_pendingMedia->id == *m_receivingImageID);
    if (placeDropped) {
        // Dropped (Escape) while its bytes came: the image is not wanted any more.
        log(QStringLiteral("pasted image arrived after its place was dropped; ignored"));
        return;
    }
    // A composer edit ends; its text stays and becomes the caption.
    m_editingItem.reset();
    m_selection.editInline(std::nullopt);
    setQuickCardTab(QuickCardTab::media);
    setPendingMedia(payload);
    if (m_draftNote.trimmed().isEmpty() && payload.suggestedCaption && !payload.suggestedCaption->isEmpty())
        setDraftNote(*payload.suggestedCaption);
    setStorageErrorMessage(std::nullopt);
    requestInputFocus();
    resizeQuickCardToContentIfNeeded(true);
    if (payload.previewImage.isNull() && !payload.imageData.isEmpty())
        decodePendingMediaPreview(payload);
}

void OverlayWindowController::receivingPastedImageFromView(bool receiving)
{
    if (receiving) {
        // A payload without bytes: the image's place, until the image takes it.
        ClipboardImagePayload place;
        place.id = QUuid::createUuid();
        m_receivingImageID = place.id;
        log(QStringLiteral("receiving pasted image"));
        handlePasteImageFromView(place);
        return;
    }
    const std::optional<QUuid> place = std::exchange(m_receivingImageID, std::nullopt);
    if (place && m_pendingMedia && m_pendingMedia->id == *place) {
        log(QStringLiteral("pasted image did not come; its place dropped"));
        cancelPendingMediaFromView();
    }
}

void OverlayWindowController::decodePendingMediaPreview(const ClipboardImagePayload &payload)
{
    m_imagePreviews.setMaxThreadCount(1);
    whenFinished(QtConcurrent::run(&m_imagePreviews,
                                   [data = payload.imageData] {
                                       BackgroundThread::lowerPriority();
                                       return ClipboardImageService::decodePreview(data);
                                   }),
                 [this, id = payload.id](QFuture<std::optional<PastedImagePreview>> decoded) {
                     // Saved, dropped or replaced meanwhile: nothing to show it in.
                     if (!m_pendingMedia || m_pendingMedia->id != id)
                         return;
                     const std::optional<PastedImagePreview> preview =
                         decoded.resultCount() > 0 ? decoded.result() : std::nullopt;
                     if (!preview) {
                         log(QStringLiteral("pasted image not readable; dropped"), TallowMarkDiagnosticsLevel::warning);
                         setPendingMedia(std::nullopt);
                         showSaveStatus(imageSaveFailedMessage, hintStatusColor());
                         resizeQuickCardToContentIfNeeded(true);
                         return;
                     }
                     ClipboardImagePayload ready = *m_pendingMedia;
                     ready.previewImage = preview->image;
                     ready.width = preview->width;
                     ready.height = preview->height;
                     setPendingMedia(std::move(ready));
                     log(QStringLiteral("pasted image preview ready"));
                 });
}

void OverlayWindowController::refusePasteImageTooLargeFromView()
{
    showSaveStatus(ImageDecoding::tooLargeMessage(), hintStatusColor());
    log(QStringLiteral("paste refused; image too large"), TallowMarkDiagnosticsLevel::warning);
}

void OverlayWindowController::cancelPendingMediaFromView()
{
    setPendingMedia(std::nullopt);
    requestInputFocus();
    resizeQuickCardToContentIfNeeded(true);
}

void OverlayWindowController::savePendingMedia()
{
    if (!m_pendingMedia)
        return;
    if (m_pendingMedia->imageData.isEmpty()) {
        showSaveStatus(stillReceivingMessage, hintStatusColor());
        return;
    }
    // A second Return while the first save runs would store the same image twice.
    if (m_mediaSavesInFlight.contains(m_pendingMedia->id))
        return;
    if (!ensureDatabaseContextReady() || !m_databaseContext) {
        // The preparation has put the store's failure on the card.
        markDraftUnsaved();
        return;
    }

    MediaSave save{*m_pendingMedia, m_databaseContext->id, {}, m_window.hides(), visibleOverlayContext().contextKey,
                   m_draftNote.trimmed(), {}};
    try {
        save.dataFolder = m_mediaStorageService.holdDataFolderForSave();
        save.item = m_noteRepository.createMedia(save.contextId, save.caption);
    } catch (const std::exception &error) {
        failMediaSave(save, error);
        return;
    }

    // The image and its caption stay in the composer while the files are written.
    m_mediaSavesInFlight.insert(save.payload.id);
    whenFinished(m_mediaStorageService.storeImage(save.payload, save.item.id),
                 [this, save](QFuture<StoredMediaFile> stored) {
                     m_mediaSavesInFlight.remove(save.payload.id);
                     StoredMediaFile file;
                     try {
                         stored.waitForFinished(); // rethrows the storage's error
                         if (stored.resultCount() == 0)
                             throw std::runtime_error("The image was not stored.");
                         file = stored.result();
                     } catch (const std::exception &error) {
                         // The storage has removed what it wrote; the item row goes too.
                         try {
                             m_noteRepository.deleteNote(save.item.id);
                         } catch (const std::exception &) {
                         }
                         failMediaSave(save, error);
                         return;
                     }
                     continueMediaSave(save, file);
                 });
}

void OverlayWindowController::continueMediaSave(const MediaSave &save, const StoredMediaFile &file)
{
    try {
        m_attachmentRepository.createAttachment(save.item.id, save.contextId, file.filePath, file.thumbnailPath,
                                                file.mimeType, file.width, file.height, file.fileSize);
    } catch (const std::exception &error) {
        for (const std::optional<QString> &path : {std::optional<QString>(file.filePath), file.thumbnailPath}) {
            try {
                if (path)
                    m_mediaStorageService.removeFileIfPresent(*path);
            } catch (const std::exception &) {
            }
        }
        try {
            m_noteRepository.deleteNote(save.item.id);
        } catch (const std::exception &) {
        }
        failMediaSave(save, error);
        return;
    }
    finishMediaSave(save);
}

// The item lands in the context stored when Return was pressed. The card changes only in the opening
// the save began in, and the composer is emptied only while it still holds what was saved.
void OverlayWindowController::finishMediaSave(const MediaSave &save)
{
    log(QStringLiteral("saved media item id=") + save.item.id + QStringLiteral(" databaseContextId=") + save.contextId);
    if (save.cardSession != m_window.hides())
        return;
    setQuickCardTab(QuickCardTab::media);
    m_selection.select(save.item.id);
    if (m_pendingMedia && m_pendingMedia->id == save.payload.id)
        clearDraft();
    loadItemsForCurrentDatabaseContext(true);
    showSaveStatus(QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Media saved")), successStatusColor());
    requestInputFocus();
}

void OverlayWindowController::failMediaSave(const MediaSave &save, const std::exception &error)
{
    log(QStringLiteral("save media failed error=") + errorText(error), TallowMarkDiagnosticsLevel::error);
    // The image stays pending, so Return tries again; after a hide it waits for the next opening on
    // its context.
    if (save.cardSession == m_window.hides()) {
        setStorageErrorMessage(saveFailureMessage(imageSaveFailedMessage, error));
        markDraftUnsaved();
    } else if (!m_keptDrafts.contains(save.contextKey)) {
        m_keptDrafts.insert(save.contextKey, {save.caption, save.payload});
        persistKeptDrafts();
        log(QStringLiteral("kept unsaved image for the next opening contextKey=") + save.contextKey);
    }
}

} // namespace tallowmark
