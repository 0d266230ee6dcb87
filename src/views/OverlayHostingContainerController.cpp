#include "views/OverlayHostingContainerController.h"

#include "views/Painting.h"
#include "views/Theme.h"
#include "views/ViewEnvironment.h"
#include "views/WindowSurface.h"

#include <QBitmap>
#include <QPainter>
#include <QVBoxLayout>

namespace tallowmark {

OverlayHostingContainerController::OverlayHostingContainerController(QWidget *rootView, QWidget *parent)
    : QWidget(parent)
    , m_rootView(rootView)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_rootView->setParent(this);
    layout->addWidget(m_rootView);
    WindowSurface::follow(*this, [this] { return bodyInWindow(); });
}

void OverlayHostingContainerController::paintEvent(QPaintEvent *)
{
    using namespace Theme::CardBody;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = rect();
    // The panel is exactly the card's size, so there is no room around the shape for its shadow:
    // drawn only into the corners, it shows as a grey square. The window manager's own shadow, where
    // one is drawn, takes its place.
    const bool translucent = ViewEnvironment::translucentWindows();
    const Tint materialTint = Theme::materialFill(Material::hudWindow, translucent, ViewEnvironment::blurBehindWindows());
    // One copy a layer: blended over whatever is behind (a window's backdrop when drawn into an image)
    // one at a time, as drawn directly.
    const QString material = QStringLiteral("card material ") + QString::number(QColor(materialTint).rgba64(), 16);
    Painting::paintCachedLayers(
        painter, body,
        {{material, [&](QPainter &layer) { Painting::fillRounded(layer, body, cornerRadius, QColor(materialTint)); }},
         {QStringLiteral("card veil"),
          [&](QPainter &layer) { Painting::fillRounded(layer, body, cornerRadius, QColor(effectBackground)); }},
         {QStringLiteral("card tint"),
          [&](QPainter &layer) { Painting::fillRounded(layer, body, cornerRadius, QColor(tint)); }},
         {QStringLiteral("card border"), [&](QPainter &layer) {
              Painting::strokeRounded(layer, body, cornerRadius, QColor(border), borderWidth);
          }}});
}

QRegion OverlayHostingContainerController::bodyInWindow() const
{
    const QWidget *panel = window();
    if (panel == this)
        return {};
    // The panel's own size, not the container's: both match once the panel's layout has run.
    const QRect body(mapTo(panel, QPoint(0, 0)), size());
    // Asked at every showing and resize: a card opened at the size it had keeps its shape.
    if (m_shape && m_shape->panelSize == panel->size() && m_shape->body == body)
        return m_shape->region;
    QBitmap mask(panel->size());
    mask.fill(Qt::color0);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::color1);
    painter.setPen(Qt::NoPen);
    const double radius = Theme::CardBody::cornerRadius;
    painter.drawRoundedRect(QRectF(body), radius, radius);
    painter.end();
    m_shape = Shape{panel->size(), body, QRegion(mask)};
    return m_shape->region;
}

} // namespace tallowmark

#include "moc_OverlayHostingContainerController.cpp"
