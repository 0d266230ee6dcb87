#pragma once

#include "store/ClipboardImagePayload.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace tallowmark {

class ImageCache;
class MediaComposerView;
class OverlayComposerField;

// Where a card takes what the user writes: the text composer, or, while a pasted image waits, the
// image composer with its caption in place of it. Each is made when first needed and kept; the one
// shown anew takes the keyboard, as a freshly made one would. The draft lives with the caller.
class CardComposer final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        // The text; while an image is pending, its caption.
        QString draftNote;
        QString placeholder;
        double minHeight = 50;
        double maxHeight = 92;
        int focusRequest = 0;
        std::optional<ClipboardImagePayload> pendingMedia;

        bool operator==(const Props &) const = default;
    };
    struct Callbacks {
        // Every edit of the draft or caption.
        std::function<void(const QString &)> onDraftNoteChange;
        std::function<void()> onSave;
        std::function<void()> onSaveTask;
        std::function<void(const ClipboardImagePayload &)> onPasteImage;
        std::function<void()> onCancelPendingMedia;
        std::function<void()> onPasteTooLong;
        std::function<void()> onPasteImageTooLarge;
        std::function<void(bool)> onReceivingPastedImage;
    };

    CardComposer(ImageCache &images, Props props, Callbacks callbacks, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }
    // The composer shown asks for the keyboard, one event-loop turn later.
    void requestFocusSoon();

    OverlayComposerField *composer() const { return m_composer; }
    // Absent until an image is first pending.
    MediaComposerView *mediaComposer() const { return m_mediaComposer; }

private:
    void refresh();

    ImageCache &m_images;
    Props m_props;
    Callbacks m_callbacks;
    OverlayComposerField *m_composer = nullptr;
    MediaComposerView *m_mediaComposer = nullptr;
};

} // namespace tallowmark
