#include "views/LinkFaviconView.h"

#include "views/ImageCache.h"

#include <QVBoxLayout>

namespace tallowmark {

LinkFaviconView::LinkFaviconView(ImageCache &images, Props props, QWidget *parent)
    : QWidget(parent)
    , m_images(images)
    , m_props(std::move(props))
    , m_icon(new ContextIconView(iconProps(m_props, images), this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_icon);
    connect(&m_images, &ImageCache::imageLoaded, this, [this](const QString &path) {
        if (m_props.faviconPath == path)
            refresh();
    });
}

void LinkFaviconView::apply(Props props)
{
    if (props == m_props)
        return;
    m_props = std::move(props);
    refresh();
}

void LinkFaviconView::refresh()
{
    m_icon->apply(iconProps(m_props, m_images));
}

ContextIconView::Props LinkFaviconView::iconProps(const Props &props, ImageCache &images)
{
    ContextIconView::Props icon;
    if (props.faviconPath && !props.faviconPath->isEmpty())
        icon.image = images.image(*props.faviconPath);
    icon.fallbackTitle = props.domain.value_or(QStringLiteral("Link"));
    icon.contextType = ContextIconKind::website;
    icon.size = props.size;
    return icon;
}

} // namespace tallowmark

#include "moc_LinkFaviconView.cpp"
