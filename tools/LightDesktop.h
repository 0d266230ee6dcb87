#pragma once

#include "views/Theme.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

namespace tallowmark {

// The desktop behind a rendered window: light, with text, to judge the window's own backdrop.
class LightDesktop final : public QWidget {
public:
    explicit LightDesktop(QWidget *window)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(window);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QLinearGradient desktop(0, 0, width(), height());
        desktop.setColorAt(0, QColor(236, 240, 246));
        desktop.setColorAt(1, QColor(214, 226, 240));
        painter.fillRect(rect(), desktop);
        painter.setPen(QColor(40, 40, 40));
        painter.setFont(Theme::font(15, QFont::Bold));
        for (int y = 20; y < height(); y += 36)
            painter.drawText(QPointF(12, y), QStringLiteral("Document text under the window — readable?"));
    }
};

} // namespace tallowmark
