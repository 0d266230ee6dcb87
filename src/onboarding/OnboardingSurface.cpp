#include "onboarding/OnboardingSurface.h"

#include "onboarding/SurfaceDivider.h"
#include "views/OnboardingTheme.h"
#include "views/Painting.h"

#include <QPainter>
#include <QVBoxLayout>

namespace tallowmark {

OnboardingSurface::OnboardingSurface(QWidget *parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    const int padding = int(Theme::OnboardingSurface::padding);
    m_column->setContentsMargins(padding, padding, padding, padding);
    m_column->setSpacing(0);
}

void OnboardingSurface::addRow(QWidget *row, Qt::Alignment alignment)
{
    if (m_rows > 0)
        m_column->addWidget(new SurfaceDivider(this));
    row->setParent(this);
    m_column->addWidget(row, 0, alignment);
    ++m_rows;
}

void OnboardingSurface::paintEvent(QPaintEvent *)
{
    using namespace Theme::OnboardingSurface;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    // The glass: the ultra-thin material inside the window, a faint tint, a 1-pixel outline.
    Painting::fillRounded(painter, bounds, cornerRadius, QColor(Theme::inViewMaterialFill(Material::ultraThin)));
    Painting::fillRounded(painter, bounds, cornerRadius, QColor(tint));
    Painting::strokeRounded(painter, bounds, cornerRadius, QColor(stroke), Theme::lineWidth);
}

} // namespace tallowmark

#include "moc_OnboardingSurface.cpp"
