#include "dashboard/DashboardContentScaffold.h"

#include "dashboard/DashboardLabels.h"
#include "dashboard/DashboardTheme.h"
#include "dashboard/DashboardTr.h"
#include "views/AccessibleControls.h"
#include "views/CapsuleButton.h"
#include "views/Painting.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace tallowmark {

namespace {

// The orange band that holds the error sentence.
class ErrorBand final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        using namespace DashboardTheme::Scaffold;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::fillRounded(painter, QRectF(rect()), errorCornerRadius, QColor(errorFill));
    }
};

} // namespace

DashboardContentScaffold::DashboardContentScaffold(Props props, QWidget *parent)
    : QWidget(parent)
{
    using namespace DashboardTheme::Scaffold;
    m_title = new TextLabel({{}, Theme::font(titleFontSize, QFont::DemiBold), Theme::primaryText, 1}, this);
    AccessibleControls::markHeading(m_title);
    m_subtitle = new TextLabel({{}, Theme::font(subtitleFontSize, QFont::Medium), subtitle, 1}, this);
    auto *header = new QVBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(int(headerSpacing));
    header->addWidget(m_title);
    header->addWidget(m_subtitle);

    m_errorBand = new ErrorBand(this);
    m_errorText = new TextLabel({{}, Theme::font(errorFontSize, QFont::DemiBold), errorText, 0}, m_errorBand);
    CapsuleButton::Props recover;
    recover.text = DashboardTr::tr("Recover");
    recover.style = {errorFontSize, QFont::DemiBold, errorText, recoverFill, recoverBorder, errorPadding, errorPadding / 3};
    m_recoverStore = new CapsuleButton(recover, {[this] {
                                           if (m_onRecoverStore)
                                               m_onRecoverStore();
                                       }},
                                       m_errorBand);
    auto *band = new QHBoxLayout(m_errorBand);
    band->setContentsMargins(int(errorPadding), int(errorPadding), int(errorPadding), int(errorPadding));
    band->setSpacing(int(errorPadding));
    band->addWidget(m_errorText, 1);
    band->addWidget(m_recoverStore, 0, Qt::AlignVCenter);

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(int(padding), int(padding), int(padding), int(padding));
    m_layout->setSpacing(int(spacing));
    m_layout->addLayout(header);
    m_layout->addWidget(m_errorBand);
    apply(std::move(props));
}

void DashboardContentScaffold::apply(Props props)
{
    setLabelText(*m_title, props.title);
    setLabelText(*m_subtitle, props.subtitle);
    setLabelText(*m_errorText, props.errorMessage.value_or(QString()));
    // A hidden band takes no room and no spacing.
    m_errorBand->setVisible(props.errorMessage.has_value());
    m_recoverStore->setVisible(props.errorMessage.has_value() && props.offersStoreRecovery);
    m_props = std::move(props);
}

void DashboardContentScaffold::setContent(QWidget *content)
{
    m_layout->addWidget(content, 1);
}

bool DashboardContentScaffold::showsErrorBand() const
{
    return !m_errorBand->isHidden();
}

} // namespace tallowmark

#include "moc_DashboardContentScaffold.cpp"
