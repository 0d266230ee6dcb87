#include "views/CardComposer.h"

#include "views/MediaComposerView.h"
#include "views/OptionalCall.h"
#include "views/OverlayComposerField.h"

#include <QVBoxLayout>

namespace tallowmark {

CardComposer::CardComposer(ImageCache &images, Props props, Callbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_images(images)
    , m_props(std::move(props))
    , m_callbacks(std::move(callbacks))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *slot = new QVBoxLayout(this);
    slot->setContentsMargins(0, 0, 0, 0);
    slot->setSpacing(0);
    refresh();
}

void CardComposer::apply(Props props)
{
    m_props = std::move(props);
    refresh();
}

void CardComposer::requestFocusSoon()
{
    if (m_props.pendingMedia && m_mediaComposer)
        m_mediaComposer->captionView()->requestFocusSoon();
    else if (m_composer)
        m_composer->textView()->requestFocusSoon();
}

void CardComposer::refresh()
{
    const Props &p = m_props;
    if (p.pendingMedia) {
        const MediaComposerView::Props media{p.draftNote, *p.pendingMedia, p.focusRequest};
        if (!m_mediaComposer) {
            m_mediaComposer = new MediaComposerView(
                m_images, media,
                {[this](const QString &text) { call(m_callbacks.onDraftNoteChange, text); },
                 [this] { call(m_callbacks.onSave); }, [this] { call(m_callbacks.onCancelPendingMedia); }},
                this);
            layout()->addWidget(m_mediaComposer);
        } else {
            const bool shownAnew = m_mediaComposer->isHidden();
            m_mediaComposer->apply(media);
            if (shownAnew)
                m_mediaComposer->captionView()->requestFocusSoon();
        }
        m_mediaComposer->setVisible(true);
        if (m_composer)
            m_composer->setVisible(false);
        return;
    }

    const OverlayComposerField::Props field{p.draftNote, p.placeholder, p.minHeight, p.maxHeight, p.focusRequest};
    if (!m_composer) {
        m_composer = new OverlayComposerField(
            field,
            {[this](const QString &text) { call(m_callbacks.onDraftNoteChange, text); },
             [this] { call(m_callbacks.onSave); }, [this] { call(m_callbacks.onSaveTask); },
             [this](const ClipboardImagePayload &payload) { call(m_callbacks.onPasteImage, payload); },
             [this] { call(m_callbacks.onPasteTooLong); }, [this] { call(m_callbacks.onPasteImageTooLarge); },
             [this](bool receiving) { call(m_callbacks.onReceivingPastedImage, receiving); }},
            this);
        static_cast<QVBoxLayout *>(layout())->insertWidget(0, m_composer);
    } else {
        const bool shownAnew = m_composer->isHidden();
        m_composer->apply(field);
        // The text composer that comes back after an image takes the keyboard, as a new one would.
        if (shownAnew)
            m_composer->textView()->requestFocusSoon();
    }
    m_composer->setVisible(true);
    if (m_mediaComposer) {
        m_mediaComposer->setVisible(false);
        // The image saved or dropped goes with it: a pasted image's bytes run to megabytes.
        const MediaComposerView::Props &shown = m_mediaComposer->props();
        if (!shown.pendingMedia.imageData.isNull() || !shown.pendingMedia.previewImage.isNull())
            m_mediaComposer->apply({shown.caption, {}, shown.focusRequest});
    }
}

} // namespace tallowmark

#include "moc_CardComposer.cpp"
