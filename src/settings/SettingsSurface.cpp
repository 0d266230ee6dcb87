#include "settings/SettingsSurface.h"

#include "views/Painting.h"
#include "views/SettingsTheme.h"
#include "views/WindowBackdrop.h"

#include <QPainter>
#include <QVBoxLayout>

namespace tallowmark {

namespace CardStyle = Theme::SettingsCard;

SettingsSurface::SettingsSurface(Props props, QWidget *parent)
    : QWidget(parent)
    , m_props(props)
    , m_glass(new DashboardGlassBackground({CardStyle::frostedTint, props.cornerRadius, Material::ultraThin}, this))
    , m_content(new QVBoxLayout(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_glass->lower();
    // The content keeps no alignment: an aligned layout gets the height of its one-line size hint,
    // not the height its wrapped text needs for the width, and the lines past it were cut off.
    refresh();
}

void SettingsSurface::apply(Props props)
{
    if (props == m_props)
        return;
    m_props = props;
    refresh();
}

void SettingsSurface::setStyle(Style style)
{
    Props props = m_props;
    props.style = style;
    apply(props);
}

bool SettingsSurface::drawsGlass() const
{
    return m_props.style.usesFrostedCards && !m_props.style.reduceTransparency;
}

void SettingsSurface::refresh()
{
    const int padding = int(m_props.padding);
    m_content->setContentsMargins(padding, padding, padding, padding);
    m_content->setSpacing(int(m_props.spacing));
    m_glass->apply({CardStyle::frostedTint, m_props.cornerRadius, Material::ultraThin});
    m_glass->setVisible(drawsGlass());
    update();
}

void SettingsSurface::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    if (!drawsGlass())
        Painting::fillRounded(painter, bounds, m_props.cornerRadius, QColor(CardStyle::solidFill));
    const Tint stroke = m_props.style.reduceTransparency ? CardStyle::strokeReducedTransparency : CardStyle::stroke;
    Painting::strokeRounded(painter, bounds, m_props.cornerRadius, QColor(stroke));
}

void SettingsSurface::resizeEvent(QResizeEvent *event)
{
    m_glass->setGeometry(rect());
    QWidget::resizeEvent(event);
}

} // namespace tallowmark

#include "moc_SettingsSurface.cpp"
