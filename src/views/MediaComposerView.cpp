#include "views/MediaComposerView.h"

#include "views/ComposerRules.h"
#include "views/KeyboardNavigation.h"
#include "views/MediaThumbnailView.h"
#include "views/Painting.h"
#include "views/TextLabel.h"
#include "views/Theme.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace tallowmark {

MediaCaptionTextView::MediaCaptionTextView(QWidget *parent)
    : PlainTextEditor(Theme::MediaComposer::captionFontSize, parent)
{
    using namespace Theme::MediaComposer;
    setVerticalInset(captionInset);
    const QString placeholder = QCoreApplication::translate("QuickCard", "Add a caption…");
    setPlaceholder(placeholder, captionFontSize, placeholderTop, PlaceholderRule::whenBlank);
    // The placeholder is painted: named by it, as the note field is, a screen reader says what it is for.
    setAccessibleName(placeholder);
}

void MediaCaptionTextView::keyPressEvent(QKeyEvent *event)
{
    using ComposerRules::KeyAction;
    switch (ComposerRules::captionKey(event->key(), event->modifiers(), event->isAutoRepeat(), toPlainText())) {
    case KeyAction::save:
    case KeyAction::saveTask: handleKey(event, &m_callbacks.onSave); break;
    case KeyAction::cancel: handleKey(event, &m_callbacks.onCancel); break;
    case KeyAction::defaultHandling: handleKey(event, nullptr); break;
    }
}

namespace {

QString titleText(const ClipboardImagePayload &image)
{
    return image.imageData.isEmpty() ? QCoreApplication::translate("QuickCard", "Receiving…")
                                     : QCoreApplication::translate("QuickCard", "Image ready to save");
}

} // namespace

MediaComposerView::MediaComposerView(ImageCache &images, Props props, Callbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_props(std::move(props))
    , m_caption(new MediaCaptionTextView(this))
{
    using namespace Theme::MediaComposer;
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumHeight(int(Theme::MediaComposer::minimumHeight));
    KeyboardNavigation::markRingFrame(this);
    KeyboardNavigation::setRingRadius(this, cornerRadius);

    m_thumbnail = new MediaThumbnailView(images, {std::nullopt, m_props.pendingMedia.previewImage, thumbnailSize,
                                                  thumbnailCornerRadius},
                                         this);
    auto *title = new TextLabel({titleText(m_props.pendingMedia), Theme::font(titleFontSize, QFont::DemiBold),
                                 Theme::MediaComposer::title, 1},
                                this);
    m_title = title;
    m_caption->setFixedHeight(int(captionHeight));

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(columnSpacing));
    column->addWidget(title);
    column->addWidget(m_caption);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(int(paddingX), int(paddingY), int(paddingX), int(paddingY));
    row->setSpacing(int(spacing));
    row->addWidget(m_thumbnail, 0, Qt::AlignVCenter);
    row->addLayout(column, 1);

    setCallbacks(std::move(callbacks));
    m_caption->replaceTextIfDifferent(m_props.caption);
    m_reportedText = m_caption->toPlainText();
    connect(m_caption, &QTextEdit::textChanged, this, [this] {
        const QString text = m_caption->toPlainText();
        if (m_showingCallerText || text == m_reportedText)
            return;
        m_reportedText = text;
        if (m_callbacks.onCaptionChange)
            m_callbacks.onCaptionChange(text);
    });
    m_lastFocusRequest = m_props.focusRequest;
    // A caption editor that is shown anew takes the keyboard once.
    m_caption->requestFocusSoon();
}

void MediaComposerView::setCallbacks(Callbacks callbacks)
{
    m_callbacks = std::move(callbacks);
    m_caption->setCallbacks({m_callbacks.onSave, m_callbacks.onCancel});
}

void MediaComposerView::apply(Props props)
{
    m_props = std::move(props);
    m_thumbnail->apply({std::nullopt, m_props.pendingMedia.previewImage, Theme::MediaComposer::thumbnailSize,
                        Theme::MediaComposer::thumbnailCornerRadius});
    TextLabel::Props title = m_title->props();
    title.text = titleText(m_props.pendingMedia);
    m_title->apply(std::move(title));
    m_showingCallerText = true;
    m_caption->replaceTextIfDifferent(m_props.caption);
    m_showingCallerText = false;
    m_reportedText = m_caption->toPlainText();
    if (m_props.focusRequest != m_lastFocusRequest) {
        m_lastFocusRequest = m_props.focusRequest;
        m_caption->requestFocusSoon();
    }
}

void MediaComposerView::paintEvent(QPaintEvent *)
{
    using namespace Theme::MediaComposer;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Painting::fillRounded(painter, rect(), cornerRadius, QColor(fill));
    Painting::strokeRounded(painter, rect(), cornerRadius, QColor(stroke));
}

} // namespace tallowmark

#include "moc_MediaComposerView.cpp"
