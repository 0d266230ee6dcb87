#include "dashboard/DashboardEmptyStateView.h"

#include "dashboard/DashboardLabels.h"
#include "dashboard/DashboardTheme.h"
#include "views/Painting.h"

#include <QPainter>
#include <QVBoxLayout>

namespace tallowmark {

DashboardEmptyStateView::DashboardEmptyStateView(Props props, QWidget *parent)
    : QWidget(parent)
{
    using namespace DashboardTheme::EmptyState;
    m_title = new TextLabel({{}, Theme::font(titleFontSize, QFont::DemiBold), Theme::primaryText, 0}, this);
    m_message = new TextLabel({{}, Theme::font(messageFontSize, QFont::Medium), Theme::secondaryText, 0}, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(int(padding), int(padding), int(padding), int(padding));
    layout->setSpacing(int(spacing));
    layout->addWidget(m_title);
    layout->addWidget(m_message);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    apply(std::move(props));
}

void DashboardEmptyStateView::apply(Props props)
{
    setLabelText(*m_title, props.title);
    setLabelText(*m_message, props.message);
    m_props = std::move(props);
}

void DashboardEmptyStateView::paintEvent(QPaintEvent *)
{
    using namespace DashboardTheme::EmptyState;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Painting::fillRounded(painter, QRectF(rect()), cornerRadius, QColor(DashboardTheme::card));
    Painting::strokeRounded(painter, QRectF(rect()), cornerRadius, QColor(DashboardTheme::stroke));
}

} // namespace tallowmark

#include "moc_DashboardEmptyStateView.cpp"
