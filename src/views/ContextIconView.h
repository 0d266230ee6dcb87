#pragma once

#include "views/ContextIconKind.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

class QGraphicsDropShadowEffect;

namespace tallowmark {

// The one square icon of a context or a link: a given image by itself (a website's on a small glass
// tile), else a tile by kind with the title's first letter, or sparkles for the global context.
class ContextIconView final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        std::optional<QImage> image;
        QString fallbackTitle;
        ContextIconKind contextType = ContextIconKind::app;
        double size = 40;

        bool operator==(const Props &) const = default;
    };

    explicit ContextIconView(Props props, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }

    // Whether the icon is drawn on a tile (every website icon and every icon without an image).
    static bool isDecorated(const Props &props);
    static double cornerRadius(double size);
    // The letter (or letters) a tile without an image shows; empty for the global kind.
    static QString fallbackLetter(const Props &props);
    // Draws the icon into the square; shadows reach beyond it when asked for.
    static void paint(QPainter &painter, const QRectF &square, const Props &props, bool withShadow);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateShadow();

    Props m_props;
    QGraphicsDropShadowEffect *m_shadow = nullptr;
};

} // namespace tallowmark
