#include "overlay/card/PastedImages.h"

#include "overlay/card/ComposerDraft.h"
#include "overlay/card/CardErrorLine.h"
#include "overlay/card/CardSelection.h"
#include "overlay/card/CardStatusLine.h"
#include "overlay/card/CardSupport.h"
#include "overlay/card/CardWindow.h"
#include "overlay/card/ContextLock.h"
#include "overlay/card/StoredContext.h"
#include "platform/BackgroundThread.h"
#include "store/AttachmentRepository.h"
#include "store/ClipboardImageService.h"
#include "store/ImageDecoding.h"
#include "store/MediaStorageService.h"
#include "store/NoteRepository.h"

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <stdexcept>
#include <utility>

namespace tallowmark {

namespace {

const QString imageSaveFailedMessage = QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Couldn’t save image. Try copying it again."));
const QString stillReceivingMessage = QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "The image is still arriving."));

} // namespace

PastedImages::PastedImages(Services services, Parts parts, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_parts(parts)
{
}

PastedImages::~PastedImages() = default;

void PastedImages::paste(const ClipboardImagePayload &payload)
{
    ComposerDraft &draft = m_parts.draft;
    const bool placeDropped = m_receivingImageID && payload.id != *m_receivingImageID
                              && !(draft.pendingMedia() && draft.pendingMedia()->id == *m_receivingImageID);
    if (placeDropped) {
        // Dropped (Escape) while its bytes came: the image is not wanted any more.
        cardLog(QStringLiteral("pasted image arrived after its place was dropped; ignored"));
        return;
    }
    // A composer edit ends; its text stays and becomes the caption.
    draft.setEditingItem(std::nullopt);
    m_parts.selection.editInline(std::nullopt);
    draft.setTab(QuickCardTab::media);
    draft.setPendingMedia(payload);
    if (draft.text().trimmed().isEmpty() && payload.suggestedCaption && !payload.suggestedCaption->isEmpty())
        draft.setText(*payload.suggestedCaption);
    m_parts.errorLine.setMessage(std::nullopt);
    m_parts.window.requestInputFocus();
    m_parts.window.resizeQuickCardToContentIfNeeded(true);
    if (payload.previewImage.isNull() && !payload.imageData.isEmpty())
        decodePreview(payload);
}

void PastedImages::receive(bool receiving)
{
    if (receiving) {
        // A payload without bytes: the image's place, until the image takes it.
        ClipboardImagePayload place;
        place.id = QUuid::createUuid();
        m_receivingImageID = place.id;
        cardLog(QStringLiteral("receiving pasted image"));
        paste(place);
        return;
    }
    const std::optional<QUuid> place = std::exchange(m_receivingImageID, std::nullopt);
    const std::optional<ClipboardImagePayload> &pending = m_parts.draft.pendingMedia();
    if (place && pending && pending->id == *place) {
        cardLog(QStringLiteral("pasted image did not come; its place dropped"));
        cancel();
    }
}

void PastedImages::decodePreview(const ClipboardImagePayload &payload)
{
    m_previews.setMaxThreadCount(1);
    whenFinished(this,
                 QtConcurrent::run(&m_previews,
                                   [data = payload.imageData] {
                                       BackgroundThread::lowerPriority();
                                       return ClipboardImageService::decodePreview(data);
                                   }),
                 [this, id = payload.id](QFuture<std::optional<PastedImagePreview>> decoded) {
                     ComposerDraft &draft = m_parts.draft;
                     // Saved, dropped or replaced meanwhile: nothing to show it in.
                     if (!draft.pendingMedia() || draft.pendingMedia()->id != id)
                         return;
                     const std::optional<PastedImagePreview> preview =
                         decoded.resultCount() > 0 ? decoded.result() : std::nullopt;
                     if (!preview) {
                         cardLog(QStringLiteral("pasted image not readable; dropped"), TallowMarkDiagnosticsLevel::warning);
                         draft.setPendingMedia(std::nullopt);
                         m_parts.statusLine.show(imageSaveFailedMessage, CardStatusLine::hintColor());
                         m_parts.window.resizeQuickCardToContentIfNeeded(true);
                         return;
                     }
                     ClipboardImagePayload ready = *draft.pendingMedia();
                     ready.previewImage = preview->image;
                     ready.width = preview->width;
                     ready.height = preview->height;
                     draft.setPendingMedia(std::move(ready));
                     cardLog(QStringLiteral("pasted image preview ready"));
                 });
}

void PastedImages::refuseTooLarge()
{
    m_parts.statusLine.show(ImageDecoding::tooLargeMessage(), CardStatusLine::hintColor());
    cardLog(QStringLiteral("paste refused; image too large"), TallowMarkDiagnosticsLevel::warning);
}

void PastedImages::cancel()
{
    m_parts.draft.setPendingMedia(std::nullopt);
    m_parts.window.requestInputFocus();
    m_parts.window.resizeQuickCardToContentIfNeeded(true);
}

void PastedImages::save()
{
    ComposerDraft &draft = m_parts.draft;
    if (!draft.pendingMedia())
        return;
    if (draft.pendingMedia()->imageData.isEmpty()) {
        m_parts.statusLine.show(stillReceivingMessage, CardStatusLine::hintColor());
        return;
    }
    // A second Return while the first save runs would store the same image twice.
    if (m_savesInFlight.contains(draft.pendingMedia()->id))
        return;
    StoredContext &stored = m_parts.storedContext;
    if (!stored.ensureReady() || !stored.row()) {
        // The preparation has put the store's failure on the card.
        draft.markUnsaved();
        return;
    }

    MediaSave save{*draft.pendingMedia(), stored.row()->id, {}, m_parts.window.hides(),
                   m_parts.lock.visible().contextKey, draft.text().trimmed(), {}};
    try {
        save.dataFolder = m_services.mediaStorage.holdDataFolderForSave();
        save.item = m_services.notes.createMedia(save.contextId, save.caption);
    } catch (const std::exception &error) {
        failSave(save, error);
        return;
    }

    // The image and its caption stay in the composer while the files are written.
    m_savesInFlight.insert(save.payload.id);
    whenFinished(this, m_services.mediaStorage.storeImage(save.payload, save.item.id),
                 [this, save](QFuture<StoredMediaFile> stored) {
                     m_savesInFlight.remove(save.payload.id);
                     StoredMediaFile file;
                     try {
                         stored.waitForFinished(); // rethrows the storage's error
                         if (stored.resultCount() == 0)
                             throw std::runtime_error("The image was not stored.");
                         file = stored.result();
                     } catch (const std::exception &error) {
                         // The storage has removed what it wrote; the item row goes too.
                         try {
                             m_services.notes.deleteNote(save.item.id);
                         } catch (const std::exception &) {
                         }
                         failSave(save, error);
                         return;
                     }
                     continueSave(save, file);
                 });
}

void PastedImages::continueSave(const MediaSave &save, const StoredMediaFile &file)
{
    try {
        m_services.attachments.createAttachment(save.item.id, save.contextId, file.filePath, file.thumbnailPath,
                                                file.mimeType, file.width, file.height, file.fileSize);
    } catch (const std::exception &error) {
        for (const std::optional<QString> &path : {std::optional<QString>(file.filePath), file.thumbnailPath}) {
            try {
                if (path)
                    m_services.mediaStorage.removeFileIfPresent(*path);
            } catch (const std::exception &) {
            }
        }
        try {
            m_services.notes.deleteNote(save.item.id);
        } catch (const std::exception &) {
        }
        failSave(save, error);
        return;
    }
    finishSave(save);
}

// The item lands in the context stored when Return was pressed. The card changes only in the opening
// the save began in, and the composer is emptied only while it still holds what was saved.
void PastedImages::finishSave(const MediaSave &save)
{
    cardLog(QStringLiteral("saved media item id=") + save.item.id + QStringLiteral(" databaseContextId=") + save.contextId);
    if (save.hides != m_parts.window.hides())
        return;
    ComposerDraft &draft = m_parts.draft;
    draft.setTab(QuickCardTab::media);
    m_parts.selection.select(save.item.id);
    if (draft.pendingMedia() && draft.pendingMedia()->id == save.payload.id)
        draft.clear();
    m_parts.storedContext.reloadLists(true);
    m_parts.statusLine.show(QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Media saved")), CardStatusLine::successColor());
    m_parts.window.requestInputFocus();
}

void PastedImages::failSave(const MediaSave &save, const std::exception &error)
{
    cardLog(QStringLiteral("save media failed error=") + errorText(error), TallowMarkDiagnosticsLevel::error);
    // The image stays pending, so Return tries again; after a hide it waits for the next opening on
    // its context.
    if (save.hides == m_parts.window.hides()) {
        m_parts.errorLine.setMessage(CardErrorLine::saveFailureMessage(imageSaveFailedMessage, error));
        m_parts.draft.markUnsaved();
    } else {
        m_parts.draft.keepFailedImage(save.contextKey, save.caption, save.payload);
    }
}

} // namespace tallowmark
