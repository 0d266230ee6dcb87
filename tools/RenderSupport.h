#pragma once

#include "views/ImageCache.h"
#include "views/KeyboardNavigation.h"
#include "views/Theme.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <functional>

namespace tallowmark::renders {

// A device that paints nothing: the window's widgets run their painting as for a grab, and what
// painting sets going (an image asked for, a layout measured) starts, without the pixels' cost (a
// grab of a window is megabytes filled several times over, most of a test that renders many).
class PaintingOnlyDevice final : public QPaintDevice {
public:
    explicit PaintingOnlyDevice(const QWidget &widget)
        : m_widget(widget)
    {
    }

    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_widget.width();
        case PdmHeight:
            return m_widget.height();
        case PdmWidthMM:
            return m_widget.widthMM();
        case PdmHeightMM:
            return m_widget.heightMM();
        case PdmNumColors:
            return m_widget.colorCount();
        case PdmDepth:
            return m_widget.depth();
        case PdmDpiX:
            return m_widget.logicalDpiX();
        case PdmDpiY:
            return m_widget.logicalDpiY();
        case PdmPhysicalDpiX:
            return m_widget.physicalDpiX();
        case PdmPhysicalDpiY:
            return m_widget.physicalDpiY();
        case PdmDevicePixelRatio:
            return int(m_widget.devicePixelRatio());
        case PdmDevicePixelRatioScaled:
            return int(m_widget.devicePixelRatioF() * devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    class Engine final : public QPaintEngine {
    public:
        Engine()
            : QPaintEngine(QPaintEngine::AllFeatures)
        {
        }
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        Type type() const override { return QPaintEngine::User; }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
        void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
        void drawTextItem(const QPointF &, const QTextItem &) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
        void drawRects(const QRectF *, int) override {}
        void drawRects(const QRect *, int) override {}
        void drawLines(const QLineF *, int) override {}
        void drawLines(const QLine *, int) override {}
        void drawEllipse(const QRectF &) override {}
        void drawEllipse(const QRect &) override {}
        void drawPoints(const QPointF *, int) override {}
        void drawPoints(const QPoint *, int) override {}
    };

    const QWidget &m_widget;
    mutable Engine m_engine;
};

// Runs the widget's painting as a grab does, keeping no pixels.
inline void paintAsGrabbed(QWidget &widget)
{
    PaintingOnlyDevice device(widget);
    widget.render(&device, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
}

// Shows the widget and lets images decode and layouts settle before it is grabbed: each round
// paints it, so that the images it shows are asked for, and waits for them.
inline void settle(QWidget &widget, ImageCache &images)
{
    widget.show();
    for (int round = 0; round < 4; ++round) {
        QApplication::processEvents();
        paintAsGrabbed(widget);
        images.waitForLoads();
        QApplication::processEvents();
    }
}

// Gives the control the focus as Tab would, so the picture shows its focus ring. The window is
// shown and made active first: focus reaches a control only in the active window.
inline void focusByKeyboard(QWidget &control)
{
    KeyboardNavigation::install();
    QWidget *window = control.window();
    window->show();
    window->activateWindow();
    const QDeadlineTimer deadline(3000);
    while (!window->isActiveWindow() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // Focus arriving, as it does by Tab: a control that holds it already gets it anew.
    if (control.hasFocus())
        control.clearFocus();
    KeyboardNavigation::focusByKeyboard(&control);
    QApplication::processEvents();
}

// Set by a test that looks at each window as it is drawn (the pseudo-translation's clipping test):
// save() then hands the settled window over with its name and writes no file.
inline std::function<void(QWidget &window, const QString &name)> &inspector()
{
    static std::function<void(QWidget &, const QString &)> look;
    return look;
}

inline bool save(QWidget &widget, ImageCache &images, const QDir &out, const QString &name)
{
    settle(widget, images);
    if (inspector()) {
        inspector()(widget, name);
        widget.hide();
        return true;
    }
    const QString path = out.filePath(name + QStringLiteral(".png"));
    const bool saved = widget.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
    widget.hide();
    return saved;
}

// Shows the window, makes it active and presses Tab in it until the target holds the focus, as a
// keyboard user reaches it: the focus ring shows around it. False when Tab never reaches it.
inline bool tabTo(QWidget &window, QWidget *target)
{
    KeyboardNavigation::install();
    window.show();
    window.activateWindow();
    QElapsedTimer waited;
    waited.start();
    while (!window.isActiveWindow() && waited.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // At least one Tab: the window may have given the target focus itself, without a ring.
    for (int tab = 0; tab < 80 && (tab == 0 || QApplication::focusWidget() != target); ++tab) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : &window, &press);
        QApplication::processEvents();
    }
    if (QApplication::focusWidget() != target)
        std::printf("Tab never reached the %s\n", target ? target->metaObject()->className() : "control");
    return QApplication::focusWidget() == target;
}

// A light desktop with text on it, behind a window, to judge whether its own backdrop keeps its
// white texts readable.
inline void paintLightDesktop(QPainter &painter, const QRect &area)
{
    QLinearGradient desktop(area.topLeft(), area.bottomRight());
    desktop.setColorAt(0, QColor(236, 240, 246));
    desktop.setColorAt(1, QColor(214, 226, 240));
    painter.fillRect(area, desktop);
    painter.setPen(QColor(40, 40, 40));
    painter.setFont(Theme::font(15, QFont::Bold));
    for (int y = area.top() + 20; y < area.bottom(); y += 36)
        painter.drawText(QPointF(area.left() + 12, y), QStringLiteral("Document text under the window — readable?"));
}

// A window (the widget) over that light desktop.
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
        paintLightDesktop(painter, rect());
    }
};

} // namespace tallowmark::renders
