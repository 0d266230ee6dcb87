#include "views/MediaPreviewOverlay.h"

#include "views/AccessibleControls.h"

#include "views/CapsuleButton.h"
#include "views/ImageCache.h"
#include "views/MediaThumbnailView.h"
#include "views/Painting.h"
#include "views/PlatformTexts.h"
#include "views/TextLabel.h"
#include "views/Theme.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tallowmark {

namespace {

namespace Preview = Theme::InCardPreview;

// The sheet: takes every click on it, so only the dimmed area around it closes the preview.
class PreviewSheet final : public QWidget {
public:
    explicit PreviewSheet(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::fillRounded(painter, rect(), Preview::cornerRadius, QColor(Preview::sheetFill));
        Painting::strokeRounded(painter, rect(), Preview::cornerRadius, QColor(Preview::sheetStroke));
    }
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
};

// The box of at most 620 by 400 with the image fitted and centred in it, its corners rounded. Until
// the full image is read, the thumbnail stands in at the same place.
class FittedImage final : public QWidget {
public:
    FittedImage(ImageCache &previews, ImageCache &thumbnails, QWidget *parent)
        : QWidget(parent)
        , m_previews(previews)
        , m_thumbnails(thumbnails)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setFixedSize(int(Preview::imageMaxWidth), int(Preview::imageMaxHeight));
        connect(&m_thumbnails, &ImageCache::imageLoaded, this, [this](const QString &path) {
            if (m_attachment.thumbnailPath == path)
                update();
        });
    }

    void show(const AttachmentRecord &attachment, QSizeF imageSize)
    {
        m_attachment = attachment;
        m_imageSize = imageSize;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSizeF size = MediaPreviewOverlay::displaySize(m_imageSize);
        const QRectF target((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
        std::optional<QImage> image = m_previews.image(m_attachment.filePath);
        if (!image && m_attachment.thumbnailPath)
            image = m_thumbnails.image(*m_attachment.thumbnailPath);
        if (!image)
            return;
        QPainterPath clip;
        clip.addRoundedRect(target, Preview::imageRadius, Preview::imageRadius);
        painter.setClipPath(clip);
        painter.drawImage(target, *image);
    }

private:
    ImageCache &m_previews;
    ImageCache &m_thumbnails;
    AttachmentRecord m_attachment;
    QSizeF m_imageSize;
};

CapsuleButton::Props borderedButton(const QString &title, bool prominent)
{
    CapsuleButton::Props props;
    props.text = title;
    props.style = {Preview::buttonFontSize,
                   QFont::Medium,
                   prominent ? Preview::prominentText : Theme::primaryText,
                   prominent ? Theme::systemBlue : Preview::buttonFill,
                   prominent ? std::nullopt : std::optional<Tint>(Preview::buttonStroke),
                   Preview::buttonPaddingX,
                   Preview::buttonPaddingY};
    return props;
}

} // namespace

MediaPreviewOverlay::MediaPreviewOverlay(ImageCache &previews, ImageCache &thumbnails, Props props,
                                         Callbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_previews(previews)
    , m_props(std::move(props))
    , m_callbacks(std::move(callbacks))
    , m_sheet(new PreviewSheet(this))
    , m_title(new TextLabel({}, m_sheet))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::StrongFocus);
    const auto forward = [this](std::function<void()> Callbacks::*member) {
        return [this, member] {
            if (m_callbacks.*member)
                (m_callbacks.*member)();
        };
    };
    m_copy = new CapsuleButton(borderedButton(QCoreApplication::translate("ExpandedCard", "Copy"), false), {forward(&Callbacks::onCopy)}, m_sheet);
    m_reveal =
        new CapsuleButton(borderedButton(PlatformTexts::text(u"Reveal"), false), {forward(&Callbacks::onReveal)}, m_sheet);
    m_close = new CapsuleButton(borderedButton(QCoreApplication::translate("QuickCard", "Close"), true), {forward(&Callbacks::onClose)}, m_sheet);
    m_image = new FittedImage(previews, thumbnails, m_sheet);
    m_fallback = new MediaThumbnailView(thumbnails,
                                        {std::nullopt, std::nullopt, Preview::fallbackSize, Preview::fallbackRadius},
                                        m_sheet);

    auto *header = new QHBoxLayout;
    header->setSpacing(int(Preview::headerSpacing));
    header->addWidget(m_title, 1, Qt::AlignVCenter);
    header->addWidget(m_copy, 0, Qt::AlignVCenter);
    header->addWidget(m_reveal, 0, Qt::AlignVCenter);
    header->addWidget(m_close, 0, Qt::AlignVCenter);

    auto *column = new QVBoxLayout(m_sheet);
    column->setContentsMargins(int(Preview::padding), int(Preview::padding), int(Preview::padding),
                               int(Preview::padding));
    column->setSpacing(int(Preview::spacing));
    column->addLayout(header);
    column->addWidget(m_image, 0, Qt::AlignCenter);
    column->addWidget(m_fallback, 0, Qt::AlignLeft);

    connect(&m_previews, &ImageCache::imageLoaded, this, [this](const QString &path) {
        if (path == m_props.mediaItem.attachment.filePath)
            refresh();
    });
    refresh();
}

QSizeF MediaPreviewOverlay::displaySize(QSizeF imageSize)
{
    if (imageSize.width() <= 0 || imageSize.height() <= 0)
        return {Preview::imageMaxWidth, Preview::imageMaxHeight};
    return imageSize.scaled(Preview::imageMaxWidth, Preview::imageMaxHeight, Qt::KeepAspectRatio);
}

QString MediaPreviewOverlay::title(const NoteRecord &note)
{
    return note.content.isEmpty() ? QCoreApplication::translate("QuickCard", "Image") : note.content;
}

void MediaPreviewOverlay::apply(Props props)
{
    if (props == m_props)
        return;
    m_props = std::move(props);
    refresh();
}

bool MediaPreviewOverlay::showsImage() const
{
    return !m_image->isHidden();
}

void MediaPreviewOverlay::refresh()
{
    const AttachmentRecord &attachment = m_props.mediaItem.attachment;
    m_title->apply({title(m_props.mediaItem.note), Theme::font(Preview::titleFontSize, QFont::DemiBold),
                    Theme::primaryText, Preview::titleMaxLines});
    // It takes the keyboard as it opens: read as the group of the image it shows.
    AccessibleControls::markGroup(this, title(m_props.mediaItem.note));
    // The file is looked at on every showing: one deleted since shows the thumbnail instead.
    const bool exists = QFileInfo(attachment.filePath).isFile();
    const std::optional<QImage> image = exists ? m_previews.image(attachment.filePath) : std::nullopt;
    QSizeF size;
    if (attachment.width && attachment.height && *attachment.width > 0 && *attachment.height > 0)
        size = QSizeF(double(*attachment.width), double(*attachment.height));
    else if (image)
        size = image->size();
    const bool failed = !exists || m_previews.hasFailed(attachment.filePath);
    const bool showsImage = !failed && (image || !size.isEmpty());
    static_cast<FittedImage *>(m_image)->show(attachment, size);
    m_image->setVisible(showsImage);
    m_fallback->setVisible(!showsImage);
    if (!showsImage)
        m_fallback->apply({attachment, std::nullopt, Preview::fallbackSize, Preview::fallbackRadius});
    placeSheet();
}

// The sheet is as wide as the image box and its margins, and never wider than the view less its
// padding; its height follows its content.
void MediaPreviewOverlay::placeSheet()
{
    const int margin = int(Theme::ExpandedView::padding);
    const int sheetWidth = std::min(int(Preview::imageMaxWidth + 2 * Preview::padding), std::max(1, width() - 2 * margin));
    QLayout *column = m_sheet->layout();
    column->activate();
    const int wanted = column->hasHeightForWidth() ? column->heightForWidth(sheetWidth) : column->sizeHint().height();
    const int sheetHeight = std::min(wanted, std::max(1, height() - 2 * margin));
    m_sheet->setGeometry((width() - sheetWidth) / 2, (height() - sheetHeight) / 2, sheetWidth, sheetHeight);
}

void MediaPreviewOverlay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeSheet();
}

void MediaPreviewOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The dimming covers the card's body, whose corners are rounded.
    Painting::fillRounded(painter, rect(), Theme::CardBody::cornerRadius, QColor(Preview::veil));
}

void MediaPreviewOverlay::mousePressEvent(QMouseEvent *event)
{
    m_pressedOutside = event->button() == Qt::LeftButton;
    event->accept();
}

void MediaPreviewOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (std::exchange(m_pressedOutside, false) && rect().contains(event->position().toPoint()) && m_callbacks.onClose)
        m_callbacks.onClose();
}

void MediaPreviewOverlay::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
    setFocus(Qt::OtherFocusReason);
}

} // namespace tallowmark

#include "moc_MediaPreviewOverlay.cpp"
