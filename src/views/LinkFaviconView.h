#pragma once

#include "views/ContextIconView.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace tallowmark {

class ImageCache;

// A saved link's icon: its stored favicon file, else the first letter of its domain ("L" for a link
// without one), always on the website tile.
class LinkFaviconView final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        std::optional<QString> domain;
        std::optional<QString> faviconPath;
        double size = 16;
        // Accepted and not used: the tile's corner radius follows from the size.
        double cornerRadius = 4;

        bool operator==(const Props &) const = default;
    };

    LinkFaviconView(ImageCache &images, Props props, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }

    // The context icon that draws the link now (the favicon once the cache holds it).
    static ContextIconView::Props iconProps(const Props &props, ImageCache &images);

private:
    void refresh();

    ImageCache &m_images;
    Props m_props;
    ContextIconView *m_icon;
};

} // namespace tallowmark
