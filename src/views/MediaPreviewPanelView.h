#pragma once

#include "store/MediaItem.h"
#include "views/CapsuleButton.h"

#include <QDateTime>
#include <QImage>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;

namespace tallowmark {

class CapsuleButton;
class SymbolButton;
class TextLabel;

// The content of the floating preview panel beside the quick card: one stored image large, in a dark
// area that scrolls both ways when the image is larger, with a round close button; under it the
// caption, a line of facts (pixel size, file size, age) and "Copy image", "Reveal", "Open" and
// "Close". The controller loads the image and works out the size to draw it at; the view only draws
// and reports.
class MediaPreviewPanelView final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        MediaItem mediaItem;
        // As the controller read it; absent shows "Preview unavailable".
        std::optional<QImage> image;
        QSizeF displayImageSize;
        // The moment the age is counted to; the time of apply() when invalid.
        QDateTime now;

        bool operator==(const Props &) const = default;
    };
    struct Callbacks {
        std::function<void()> onCopy;
        std::function<void()> onReveal;
        std::function<void()> onOpen;
        std::function<void()> onClose;
    };

    MediaPreviewPanelView(Props props, Callbacks callbacks, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }

    // The caption trimmed, else "Image".
    static QString title(const NoteRecord &note);
    // "1920 × 1080 • 2.1 MB • 3 min. ago": the pixel size when both sides are known, the file size
    // when known, and always the age.
    static QString metadataLine(const MediaItem &item, const QDateTime &now);
    // The footer buttons: "Close" is the emphasised one.
    static CapsuleButton::Props actionButton(const QString &title, bool emphasis);

    QScrollArea *imageArea() const { return m_scroll; }
    // The image or the placeholder, in the scrolling area.
    QWidget *imageCanvas() const { return m_canvas; }
    TextLabel *titleLabel() const { return m_title; }
    TextLabel *metadataLabel() const { return m_metadata; }
    QList<CapsuleButton *> actionButtons() const { return m_buttons; }
    // The round close button over the image.
    SymbolButton *closeButton() const { return m_closeButton; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();

    Props m_props;
    Callbacks m_callbacks;
    QWidget *m_area;
    QScrollArea *m_scroll;
    QWidget *m_canvas;
    TextLabel *m_title;
    TextLabel *m_metadata;
    QList<CapsuleButton *> m_buttons;
    SymbolButton *m_closeButton = nullptr;
};

} // namespace tallowmark
