#include "views/WindowBackdrop.h"

#include "views/Painting.h"
#include "views/ViewEnvironment.h"
#include "views/WindowSurface.h"

#include <QPainter>

namespace tallowmark {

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
    painter.fillRect(rect(), QColor(fill()));
}

DashboardBackdropView::DashboardBackdropView(QWidget *parent)
    : DashboardVisualEffectView({Material::windowBackground, Blending::behindWindow, State::active}, parent)
{
    // The whole window: asks for blur behind it and repaints it as the compositor starts and stops.
    WindowSurface::follow(*this, {});
}

void DashboardBackdropView::paintEvent(QPaintEvent *event)
{
    DashboardVisualEffectView::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(rect(), QColor(Theme::Backdrop::veil));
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
