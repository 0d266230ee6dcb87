#pragma once

#include "dashboard/DashboardItem.h"
#include "dashboard/DashboardItemAction.h"

#include <QWidget>

#include <functional>

class QAbstractButton;

namespace tallowmark {

class DashboardButton;
class ImageCache;
class MediaThumbnailView;
class PlainTextEditor;
class TextLabel;

// The pane beside the media grid: the selected image larger, its context, when it was updated and
// created, an editor for its caption and the item's buttons. The editor's text is the page's caption
// draft: the pane never replaces it by itself, and only "Save Caption" hands it on, as typed.
class DashboardMediaDetailPane final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        DashboardItem item;
        // "Copy Context Key" stands only for an item with a context in developer mode.
        bool offersContextKey = false;
    };
    struct Callbacks {
        std::function<void(const QString &)> onSaveCaption;
        std::function<void(DashboardItemAction)> onAction;
        // The user typed in the editor.
        std::function<void(const QString &)> onDraftEdited;
    };

    DashboardMediaDetailPane(ImageCache &images, Callbacks callbacks, QWidget *parent = nullptr);

    void apply(const Props &props);
    // Puts the draft into the editor (the page decides when).
    void setDraft(const QString &text);

    PlainTextEditor &captionEditor() { return *m_editor; }
    TextLabel &titleLabel() { return *m_title; }
    // The buttons' titles from top to bottom, left to right, as shown now.
    QStringList buttonTitles() const;
    QAbstractButton *button(const QString &title) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ImageCache &m_images;
    Callbacks m_callbacks;
    TextLabel *m_title;
    MediaThumbnailView *m_thumbnail;
    TextLabel *m_updated;
    TextLabel *m_created;
    QWidget *m_editorSurface;
    PlainTextEditor *m_editor;
    DashboardButton *m_pin;
    DashboardButton *m_contextKey;
    std::vector<DashboardButton *> m_buttons;
    bool m_settingDraft = false;
};

} // namespace tallowmark
