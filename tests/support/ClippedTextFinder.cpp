#include "support/ClippedTextFinder.h"

#include <QAbstractScrollArea>
#include <QFontMetricsF>
#include <QGraphicsEffect>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

namespace tallowmark {

namespace {

// What is a pixel or two past an edge is antialiasing or a letter's overhang, not a cut.
constexpr qreal tolerance = 1.5;

class TextRecordingEngine final : public QPaintEngine {
public:
    TextRecordingEngine(QWidget &window, const std::function<bool(QStringView)> &filter,
                        const std::function<bool(QStringView)> &elided)
        : QPaintEngine(QPaintEngine::AllFeatures)
        , m_window(window)
        , m_filter(filter)
        , m_elided(elided)
    {
    }

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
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

    void drawTextItem(const QPointF &origin, const QTextItem &item) override
    {
        const QString text = item.text();
        if (text.trimmed().isEmpty() || !m_filter(text))
            return;
        QPainter *painter = this->painter();
        const QFontMetricsF metrics(item.font());
        const QRectF letters(origin.x(), origin.y() - metrics.capHeight(), item.width(), metrics.capHeight());
        const QTransform toDevice = painter->deviceTransform();
        const QRectF drawn = toDevice.mapRect(letters);
        if (painter->hasClipping()) {
            const QRectF clip = toDevice.mapRect(painter->clipBoundingRect());
            if (!within(drawn, clip, true)) {
                found.append({text, drawn, clip});
                return;
            }
        }
        const QRegion system = systemClip();
        if (!system.isEmpty() && !within(drawn, QRectF(system.boundingRect()), false)) {
            found.append({text, drawn, QRectF(system.boundingRect())});
            return;
        }
        // A widget shows nothing past its own rectangle, whatever its parent scrolls.
        if (const QRectF own = paintingWidgetRect(*painter); !own.isEmpty() && !within(drawn, own, true)) {
            found.append({text, drawn, own});
            return;
        }
        if (m_elided && m_elided(text))
            found.append({text, drawn, drawn, true});
    }

    QList<ClippedText> found;

private:
    // Sideways always; up and down only against a clip the painter set: a scroll area's edge cuts a
    // row that is partly scrolled out of view, which is no fault.
    static bool within(const QRectF &drawn, const QRectF &visible, bool vertically)
    {
        if (drawn.left() < visible.left() - tolerance || drawn.right() > visible.right() + tolerance)
            return false;
        return !vertically
            || (drawn.top() >= visible.top() - tolerance && drawn.bottom() <= visible.bottom() + tolerance);
    }

    // The rectangle, in the window, of the widget whose paint event draws: a widget's painter is
    // redirected here and still names the widget as its device.
    QRectF paintingWidgetRect(const QPainter &painter) const
    {
        QPaintDevice *device = painter.device();
        if (!device || device->devType() != QInternal::Widget)
            return {};
        auto *widget = static_cast<QWidget *>(device);
        if (widget != &m_window && !m_window.isAncestorOf(widget))
            return {};
        // A scroll area's viewport draws the rows it shows in part: scrolled, not cut.
        if (auto *area = qobject_cast<QAbstractScrollArea *>(widget->parentWidget()); area && area->viewport() == widget)
            return {};
        return QRectF(QRect(widget->mapTo(&m_window, QPoint(0, 0)), widget->size()));
    }

    QWidget &m_window;
    const std::function<bool(QStringView)> &m_filter;
    const std::function<bool(QStringView)> &m_elided;
};

class TextRecordingDevice final : public QPaintDevice {
public:
    TextRecordingDevice(QWidget &window, const std::function<bool(QStringView)> &filter,
                        const std::function<bool(QStringView)> &elided)
        : m_size(window.size())
        , m_engine(window, filter, elided)
    {
    }
    ~TextRecordingDevice() override = default;

    QPaintEngine *paintEngine() const override { return &m_engine; }
    QList<ClippedText> found() const { return m_engine.found; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        case PdmNumColors:
            return 1 << 24;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    QSize m_size;
    mutable TextRecordingEngine m_engine;
};

} // namespace

QList<ClippedText> findClippedTexts(QWidget &window, const std::function<bool(QStringView)> &filter,
                                    const std::function<bool(QStringView)> &elided)
{
    // A widget drawn through an effect (a dimmed pill) is drawn twice offset into a foreign device;
    // effects change how a text looks, never where it goes, so they are left out while looking.
    QList<QGraphicsEffect *> effects;
    for (QWidget *widget : window.findChildren<QWidget *>()) {
        if (QGraphicsEffect *effect = widget->graphicsEffect(); effect && effect->isEnabled()) {
            effect->setEnabled(false);
            effects.append(effect);
        }
    }
    TextRecordingDevice device(window, filter, elided);
    window.render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    for (QGraphicsEffect *effect : effects)
        effect->setEnabled(true);
    return device.found();
}

QStringList drawnTexts(QWidget &window)
{
    QStringList texts;
    findClippedTexts(window, [&texts](QStringView text) {
        texts.append(text.toString());
        return false;
    });
    return texts;
}

QString describe(const QList<ClippedText> &clipped)
{
    QString text;
    for (const ClippedText &c : clipped) {
        text += QStringLiteral("\n  %10\"%1\" drawn at x %2..%3, y %4..%5; visible x %6..%7, y %8..%9")
                    .arg(c.text)
                    .arg(c.drawn.left())
                    .arg(c.drawn.right())
                    .arg(c.drawn.top())
                    .arg(c.drawn.bottom())
                    .arg(c.visible.left())
                    .arg(c.visible.right())
                    .arg(c.visible.top())
                    .arg(c.visible.bottom())
                    .arg(c.elided ? QStringLiteral("shortened ") : QString());
    }
    return text;
}

} // namespace tallowmark
