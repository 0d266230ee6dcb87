#include "views/WindowBackdrop.h"

#include "views/Painting.h"
#include "views/ViewEnvironment.h"
#include "views/WindowSurface.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tallowmark {

namespace {

// A window-high fill is done in bands of fewer than 96 device rows: Qt 6.4 hands a taller one out
// in parts to its global threads and waits for them, and in a window's first frame, with the
// machine or the program's own workers busy, that wait took milliseconds.
void fillInBands(QPainter &painter, const QRect &rect, const QColor &colour)
{
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    constexpr int bandPixels = 90;
    const int top = int(std::lround(rect.top() * ratio));
    const int bottom = int(std::lround((rect.bottom() + 1) * ratio));
    for (int band = top; band < bottom; band += bandPixels) {
        const double from = band / ratio;
        const double to = std::min(band + bandPixels, bottom) / ratio;
        painter.fillRect(QRectF(rect.left(), from, rect.width(), to - from), colour);
    }
}

} // namespace

DashboardVisualEffectView::DashboardVisualEffectView(Props props, QWidget *parent)
    : QWidget(parent)
    , m_props(props)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void DashboardVisualEffectView::apply(Props props)
{
    if (props == m_props)
        return;
    m_props = props;
    update();
}

Tint DashboardVisualEffectView::fill() const
{
    if (m_props.blendingMode == Blending::withinWindow)
        return Theme::inViewMaterialFill(m_props.material);
    return Theme::materialFill(m_props.material, ViewEnvironment::translucentWindows(),
                               ViewEnvironment::blurBehindWindows());
}

void DashboardVisualEffectView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    fillInBands(painter, rect(), QColor(fill()));
}

DashboardBackdropView::DashboardBackdropView(QWidget *parent)
    : DashboardVisualEffectView({Material::windowBackground, Blending::behindWindow, State::active}, parent)
{
    // The whole window: asks for blur behind it and repaints it as the compositor starts and stops.
    WindowSurface::follow(*this, {});
}

void DashboardBackdropView::paintEvent(QPaintEvent *event)
{
    const QColor material(fill());
    if (material.alpha() < 255) {
        DashboardVisualEffectView::paintEvent(event);
        QPainter painter(this);
        fillInBands(painter, rect(), QColor(Theme::Backdrop::veil));
        return;
    }
    // Over an opaque material the veil makes one opaque colour: worked out on one pixel as on the
    // window, then filled once rather than twice.
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter onPixel(&pixel);
        onPixel.setCompositionMode(QPainter::CompositionMode_Source);
        onPixel.fillRect(pixel.rect(), material);
        onPixel.setCompositionMode(QPainter::CompositionMode_SourceOver);
        onPixel.fillRect(pixel.rect(), QColor(Theme::Backdrop::veil));
    }
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    fillInBands(painter, rect(), QColor::fromRgb(pixel.pixel(0, 0)));
}

DashboardGlassBackground::DashboardGlassBackground(Props props, QWidget *parent)
    : QWidget(parent)
    , m_props(props)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void DashboardGlassBackground::apply(Props props)
{
    if (props == m_props)
        return;
    m_props = props;
    update();
}

void DashboardGlassBackground::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inside a window the material lightens what lies below it, as a card's frosted glass does.
    Painting::fillRounded(painter, rect(), m_props.cornerRadius, QColor(Theme::inViewMaterialFill(m_props.material)));
    Painting::fillRounded(painter, rect(), m_props.cornerRadius, QColor(m_props.tint));
}

} // namespace tallowmark

#include "moc_WindowBackdrop.cpp"
