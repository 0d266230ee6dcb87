#include "onboarding/SurfaceDivider.h"

#include "views/OnboardingTheme.h"

#include <QPainter>

namespace tallowmark {

SurfaceDivider::SurfaceDivider(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(int(Theme::lineWidth));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SurfaceDivider::paintEvent(QPaintEvent *)
{
    using namespace Theme::OnboardingSurface;
    QPainter painter(this);
    painter.fillRect(QRectF(dividerInset, 0, width() - 2 * dividerInset, height()), QColor(divider));
}

} // namespace tallowmark

#include "moc_SurfaceDivider.cpp"
