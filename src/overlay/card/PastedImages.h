#pragma once

#include "store/ClipboardImagePayload.h"
#include "store/DataFolderLock.h"
#include "store/NoteRecord.h"
#include "store/StoredMediaFile.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <QUuid>

#include <exception>
#include <memory>
#include <optional>

namespace tallowmark {

class AttachmentRepository;
class ComposerDraft;
class CardErrorLine;
class CardSelection;
class CardStatusLine;
class CardWindow;
class ContextLock;
class MediaStorageService;
class NoteRepository;
class StoredContext;

// An image pasted into the composer: its place shown while the paste still receives it, its preview
// decoded off the window thread, and Return storing it as a media item of the stored context (the item
// row, then the files on the media storage's worker, then the attachment row; a failure undoes the
// steps before it).
class PastedImages final : public QObject {
    Q_OBJECT

public:
    struct Services {
        NoteRepository &notes;
        AttachmentRepository &attachments;
        MediaStorageService &mediaStorage;
    };
    struct Parts {
        ComposerDraft &draft;
        CardSelection &selection;
        CardErrorLine &errorLine;
        CardStatusLine &statusLine;
        CardWindow &window;
        StoredContext &storedContext;
        const ContextLock &lock;
    };

    PastedImages(Services services, Parts parts, QObject *parent = nullptr);
    ~PastedImages() override;

    void paste(const ClipboardImagePayload &payload);
    // A paste is receiving an image (true): its place shows at once, and Return meanwhile says the
    // image is still arriving; the paste has ended (false): a place no image came for goes.
    void receive(bool receiving);
    // The composer refused a pasted image of more pixels than an image may hold.
    void refuseTooLarge();
    void cancel();
    // Stores the pending image; one save of a payload at a time.
    void save();

private:
    struct MediaSave {
        ClipboardImagePayload payload;
        QString contextId;
        NoteRecord item;
        // The card's hides when the save began.
        quint64 hides = 0;
        // Where a failure after a hide keeps the image and its caption.
        QString contextKey;
        QString caption;
        // The data folder, held until the save is done or undone.
        std::shared_ptr<const DataFolderLock> dataFolder;
    };
    // The pending image's preview, decoded on a worker: the card shows the image's place until then.
    void decodePreview(const ClipboardImagePayload &payload);
    void continueSave(const MediaSave &save, const StoredMediaFile &file);
    void finishSave(const MediaSave &save);
    void failSave(const MediaSave &save, const std::exception &error);

    const Services m_services;
    const Parts m_parts;
    // The place shown for an image a paste is still receiving.
    std::optional<QUuid> m_receivingImageID;
    // Pasted images whose save is running, by payload id.
    QSet<QUuid> m_savesInFlight;
    // Decodes the previews of pasted images, off the thread that draws.
    QThreadPool m_previews;
};

} // namespace tallowmark
