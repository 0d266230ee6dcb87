#include "views/MediaPreviewPanelView.h"

#include "views/AccessibleControls.h"
#include "views/ByteCountFormatter.h"
#include "views/Painting.h"
#include "views/PlatformTexts.h"
#include "views/RelativeAgeFormatter.h"
#include "views/SymbolButton.h"
#include "views/Symbols.h"
#include "views/TextBlock.h"
#include "views/TextLabel.h"
#include "views/Theme.h"
#include "views/UiWords.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QStringList>
#include <QVBoxLayout>

#include <cmath>

namespace tallowmark {

namespace {

namespace Panel = Theme::PreviewPanel;

// The dark rounded area behind the image.
class ImageArea final : public QWidget {
public:
    explicit ImageArea(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::fillRounded(painter, rect(), Panel::areaRadius, QColor(Panel::areaFill));
        Painting::strokeRounded(painter, rect(), Panel::areaRadius, QColor(Panel::areaStroke));
    }
};

// The scrolled content: the image stretched to its display size, or the placeholder, centred with
// a margin around it. At least as large as the visible area, larger when the image is.
class ImageCanvas final : public QWidget {
public:
    explicit ImageCanvas(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TranslucentBackground);
    }

    void show(std::optional<QImage> image, QSizeF displaySize)
    {
        m_image = std::move(image);
        m_scaled = {};
        m_content = m_image ? QSizeF(std::max(displaySize.width(), 1.0), std::max(displaySize.height(), 1.0))
                            : QSizeF(std::max(displaySize.width(), Panel::placeholderMinWidth),
                                     std::max(displaySize.height(), Panel::placeholderMinHeight));
        fit();
        update();
    }

    // The size it needs in a visible area of the given size: the content with its margin; but when
    // the content alone fits and only the margin would not, the margin gives way, so an image that
    // fits is never cut for the sake of its margin.
    void fitTo(QSize visible)
    {
        m_visible = visible;
        fit();
    }

    QSize fullSize() const
    {
        const int margin = int(2 * Panel::imagePadding);
        return {int(std::ceil(m_content.width())) + margin, int(std::ceil(m_content.height())) + margin};
    }

    QRectF contentRect() const
    {
        return {(width() - m_content.width()) / 2, (height() - m_content.height()) / 2, m_content.width(),
                m_content.height()};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF target = contentRect();
        if (m_image) {
            // Scaled once per size, smoothly; painting then only copies.
            const qreal ratio = devicePixelRatioF();
            const QSize pixels = (target.size() * ratio).toSize();
            if (m_scaled.size() != pixels) {
                m_scaled = QPixmap::fromImage(
                    m_image->scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
                m_scaled.setDevicePixelRatio(ratio);
            }
            painter.drawPixmap(target.topLeft(), m_scaled);
            return;
        }
        const QFont text = Theme::font(Panel::placeholderTextFontSize, QFont::DemiBold);
        const double symbol = Theme::symbolSide(Panel::placeholderSymbolFontSize);
        const double textHeight = TextBlock::lineHeight(text);
        const double top = target.center().y() - (symbol + Panel::placeholderSpacing + textHeight) / 2;
        Symbols::paint(painter, QRectF(target.center().x() - symbol / 2, top, symbol, symbol), SymbolName::photo,
                       Panel::placeholderSymbol);
        const QString caption = QCoreApplication::translate("QuickCard", "Preview unavailable");
        const TextBlock line = TextBlock::singleLine(caption, text, target.width());
        line.paint(painter, QPointF(target.center().x() - line.width / 2, top + symbol + Panel::placeholderSpacing),
                   Theme::secondaryText);
    }

private:
    void fit()
    {
        const QSize full = fullSize();
        const auto side = [](int fullSide, double content, int visible) {
            return fullSide > visible && std::ceil(content) <= visible ? visible : fullSide;
        };
        setMinimumSize(side(full.width(), m_content.width(), m_visible.width()),
                       side(full.height(), m_content.height(), m_visible.height()));
    }

    std::optional<QImage> m_image;
    QSizeF m_content;
    QSize m_visible;
    QPixmap m_scaled;
};

} // namespace

MediaPreviewPanelView::MediaPreviewPanelView(Props props, Callbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_props(std::move(props))
    , m_callbacks(std::move(callbacks))
    , m_area(new ImageArea(this))
    , m_scroll(new QScrollArea(m_area))
    , m_canvas(new ImageCanvas(nullptr))
    , m_title(new TextLabel({}, this))
    , m_metadata(new TextLabel({}, this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    const auto forward = [this](std::function<void()> Callbacks::*member) {
        return [this, member] {
            if (m_callbacks.*member)
                (m_callbacks.*member)();
        };
    };

    // The image area: the scrolling image, and a round close button in its top trailing corner.
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->setAlignment(Qt::AlignCenter);
    QPalette clear = m_scroll->palette();
    clear.setColor(QPalette::Window, Qt::transparent);
    clear.setColor(QPalette::Base, Qt::transparent);
    m_scroll->setPalette(clear);
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidget(m_canvas);
    m_scroll->viewport()->installEventFilter(this);
    auto *areaLayout = new QGridLayout(m_area);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    areaLayout->addWidget(m_scroll, 0, 0);
    m_closeButton = new SymbolButton({QString(SymbolName::xmark.toString()), Panel::closeSymbolFontSize, Panel::closeSymbol,
                                      Panel::closeSide, Panel::closeFill, Panel::closeStroke},
                                     {forward(&Callbacks::onClose)}, m_area);
    auto *corner = new QVBoxLayout;
    const int inset = int(Panel::closeInset);
    corner->setContentsMargins(inset, inset, inset, inset);
    corner->addWidget(m_closeButton, 0, Qt::AlignTop | Qt::AlignRight);
    areaLayout->addLayout(corner, 0, 0);

    // The footer: title and facts, then the four buttons.
    auto *text = new QVBoxLayout;
    text->setSpacing(int(Panel::titleSpacing));
    text->addWidget(m_title);
    text->addWidget(m_metadata);
    auto *footer = new QHBoxLayout;
    footer->setSpacing(int(Panel::footerSpacing));
    footer->addLayout(text, 1);
    footer->addSpacing(int(Panel::footerMinimumGap - Panel::footerSpacing));
    const std::pair<QString, std::function<void()> Callbacks::*> buttons[] = {
        {QCoreApplication::translate("QuickCard", "Copy image"), &Callbacks::onCopy},
        {PlatformTexts::text(u"Reveal"), &Callbacks::onReveal},
        {QCoreApplication::translate("QuickCard", "Open"), &Callbacks::onOpen},
        {QCoreApplication::translate("QuickCard", "Close"), &Callbacks::onClose},
    };
    for (const auto &[title, member] : buttons) {
        auto *button = new CapsuleButton(actionButton(title, member == &Callbacks::onClose), {forward(member)}, this);
        footer->addWidget(button, 0, Qt::AlignVCenter);
        m_buttons.append(button);
    }

    auto *column = new QVBoxLayout(this);
    const int padding = int(Panel::padding);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(int(Panel::spacing));
    column->addWidget(m_area, 1);
    column->addLayout(footer);
    refresh();
}

void MediaPreviewPanelView::apply(Props props)
{
    if (props == m_props)
        return;
    m_props = std::move(props);
    refresh();
}

QString MediaPreviewPanelView::title(const NoteRecord &note)
{
    const QString trimmed = note.content.trimmed();
    return trimmed.isEmpty() ? QCoreApplication::translate("QuickCard", "Image") : trimmed;
}

QString MediaPreviewPanelView::metadataLine(const MediaItem &item, const QDateTime &now)
{
    const AttachmentRecord &attachment = item.attachment;
    QStringList parts;
    if (attachment.width && attachment.height)
        parts.append(QString::number(*attachment.width) + QStringLiteral(" \u00D7 ")
                     + QString::number(*attachment.height));
    if (attachment.fileSize)
        parts.append(ByteCountFormatter::text(*attachment.fileSize));
    parts.append(RelativeAgeFormatter::text(item.note.updatedAt, now));
    return parts.join(UiWords::factSeparator);
}

CapsuleButton::Props MediaPreviewPanelView::actionButton(const QString &title, bool emphasis)
{
    CapsuleButton::Props props;
    props.text = title;
    props.style = {Panel::buttonFontSize,
                   QFont::DemiBold,
                   emphasis ? Panel::emphasisText : Panel::buttonText,
                   emphasis ? Panel::emphasisFill : Panel::buttonFill,
                   emphasis ? Panel::emphasisStroke : Panel::buttonStroke,
                   Panel::buttonPaddingX,
                   Panel::buttonPaddingY};
    return props;
}

bool MediaPreviewPanelView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        static_cast<ImageCanvas *>(m_canvas)->fitTo(m_scroll->viewport()->size());
    return QWidget::eventFilter(watched, event);
}

void MediaPreviewPanelView::refresh()
{
    const QDateTime now = m_props.now.isValid() ? m_props.now : QDateTime::currentDateTimeUtc();
    m_title->apply({title(m_props.mediaItem.note), Theme::font(Panel::titleFontSize, QFont::DemiBold),
                    Theme::primaryText, 1});
    m_metadata->apply({metadataLine(m_props.mediaItem, now), Theme::font(Panel::metadataFontSize, QFont::Medium),
                       Panel::metadata, 1});
    static_cast<ImageCanvas *>(m_canvas)->show(m_props.image, m_props.displayImageSize);
    // The image area takes the keyboard (the arrows scroll a large image): read as the picture it shows.
    AccessibleControls::markPicture(m_scroll, m_props.image ? title(m_props.mediaItem.note)
                                                            : QCoreApplication::translate("QuickCard", "Preview unavailable"));
}

} // namespace tallowmark

#include "moc_MediaPreviewPanelView.cpp"
