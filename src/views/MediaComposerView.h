#pragma once

#include "store/ClipboardImagePayload.h"
#include "views/PlainTextEditor.h"

#include <QWidget>

#include <functional>

namespace tallowmark {

class ImageCache;
class MediaThumbnailView;
class TextLabel;

// The caption editor of a pasted image: Escape drops the image, Return saves it (Shift+Return breaks
// the line), and Backspace or Delete in a blank caption drops it too.
class MediaCaptionTextView final : public PlainTextEditor {
    Q_OBJECT

public:
    struct Callbacks {
        std::function<void()> onSave;
        std::function<void()> onCancel;
    };

    explicit MediaCaptionTextView(QWidget *parent = nullptr);

    void setCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    Callbacks m_callbacks;
};

// Takes the text composer's place while a pasted image waits to be stored: the image, the line
// "Image ready to save" ("Receiving…" while the image's bytes are still on their way: a payload
// without them) and the caption editor. It has no buttons of its own.
class MediaComposerView final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        QString caption;
        ClipboardImagePayload pendingMedia;
        int focusRequest = 0;

        bool operator==(const Props &) const = default;
    };
    struct Callbacks {
        std::function<void(const QString &)> onCaptionChange;
        std::function<void()> onSave;
        std::function<void()> onCancel;
    };

    MediaComposerView(ImageCache &images, Props props, Callbacks callbacks, QWidget *parent = nullptr);

    void apply(Props props);
    void setCallbacks(Callbacks callbacks);
    const Props &props() const { return m_props; }

    MediaCaptionTextView *captionView() const { return m_caption; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Props m_props;
    Callbacks m_callbacks;
    MediaThumbnailView *m_thumbnail;
    TextLabel *m_title;
    MediaCaptionTextView *m_caption;
    int m_lastFocusRequest = -1;
    bool m_showingCallerText = false;
    QString m_reportedText;
};

} // namespace tallowmark
