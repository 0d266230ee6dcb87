#pragma once

#include "store/MediaItem.h"

#include <QWidget>

#include <functional>

namespace tallowmark {

class CapsuleButton;
class ImageCache;
class MediaThumbnailView;
class TextLabel;

// One stored image shown large over the expanded card: the card behind is dimmed, and a sheet holds
// the caption, "Copy", "Reveal" and "Close" and the image fitted into 620 by 400. A click on the
// dimmed area closes it; a click on the sheet does not. An image file that is gone or does not read
// shows the item's thumbnail instead. It takes the keyboard while shown, so Escape reaches the panel
// and not an editor behind it.
class MediaPreviewOverlay final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        MediaItem mediaItem;

        bool operator==(const Props &) const = default;
    };
    struct Callbacks {
        std::function<void()> onCopy;
        std::function<void()> onReveal;
        std::function<void()> onClose;
    };

    // Large images come from previews (decoded at up to a preview's size); the thumbnail stand-in
    // from thumbnails.
    MediaPreviewOverlay(ImageCache &previews, ImageCache &thumbnails, Props props, Callbacks callbacks,
                        QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }

    // The size the image is drawn at: its own size fitted into 620 by 400, keeping its proportions.
    static QSizeF displaySize(QSizeF imageSize);
    // The title: the caption, else "Image".
    static QString title(const NoteRecord &note);

    // What shows now: the image (once read) or the thumbnail stand-in.
    bool showsImage() const;
    QWidget *sheet() const { return m_sheet; }
    CapsuleButton *copyButton() const { return m_copy; }
    CapsuleButton *revealButton() const { return m_reveal; }
    CapsuleButton *closeButton() const { return m_close; }
    TextLabel *titleLabel() const { return m_title; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void placeSheet();

    ImageCache &m_previews;
    Props m_props;
    Callbacks m_callbacks;
    QWidget *m_sheet;
    TextLabel *m_title;
    CapsuleButton *m_copy;
    CapsuleButton *m_reveal;
    CapsuleButton *m_close;
    QWidget *m_image;
    MediaThumbnailView *m_fallback;
    bool m_pressedOutside = false;
};

} // namespace tallowmark
