#include "settings/SettingsView.h"

#include "settings/SettingsSidebar.h"
#include "views/ScrollBarStyle.h"
#include "views/SettingsTheme.h"
#include "views/ViewEnvironment.h"
#include "views/WindowBackdrop.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace tallowmark {

namespace Frame = Theme::SettingsFrame;

namespace {

// The diagonal gradient over the backdrop: faint over the translucent backdrop, opaque and dark
// when transparency is reduced, so the window is never see-through then.
class SettingsBackgroundGradient final : public QWidget {
public:
    explicit SettingsBackgroundGradient(const SettingsView &view, QWidget *parent)
        : QWidget(parent)
        , m_view(view)
    {
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
        const bool solid = m_view.drawsSolidBackground();
        gradient.setColorAt(0, QColor(solid ? Frame::solidGradientStart : Frame::glassGradientStart));
        gradient.setColorAt(1, QColor(solid ? Frame::solidGradientEnd : Frame::glassGradientEnd));
        painter.fillRect(rect(), gradient);
    }

private:
    const SettingsView &m_view;
};

} // namespace

SettingsView::SettingsView(Props props, Callbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_props(props)
    , m_callbacks(std::move(callbacks))
    , m_backdrop(new DashboardBackdropView(this))
    , m_gradient(new SettingsBackgroundGradient(*this, m_backdrop))
    , m_sidebar(new SettingsSidebar({shownSettingsSection(props.selectedSection), props.surface},
                                    {[this](SettingsSection section) {
                                        if (m_callbacks.onSelectSection)
                                            m_callbacks.onSelectSection(section);
                                    }},
                                    m_gradient))
    , m_pageArea(new QScrollArea(m_gradient))
    , m_pageColumn(new QWidget)
    , m_pageLayout(new QVBoxLayout(m_pageColumn))
    , m_fade(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumSize(Frame::minimumWidth, Frame::minimumHeight);
    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_backdrop);
    auto *backdropFill = new QVBoxLayout(m_backdrop);
    backdropFill->setContentsMargins(0, 0, 0, 0);
    backdropFill->addWidget(m_gradient);

    auto *row = new QHBoxLayout(m_gradient);
    row->setContentsMargins(int(Frame::paddingX), int(Frame::paddingTop), int(Frame::paddingX), int(Frame::paddingBottom));
    row->setSpacing(int(Frame::columnSpacing));
    row->addWidget(m_sidebar);
    row->addWidget(m_pageArea, 1);

    // The page column: at most 760 wide, at the leading edge of the area.
    auto *content = new QWidget;
    content->setAttribute(Qt::WA_TranslucentBackground);
    auto *contentRow = new QHBoxLayout(content);
    contentRow->setContentsMargins(0, 0, 0, 0);
    contentRow->setSpacing(0);
    m_pageColumn->setAttribute(Qt::WA_TranslucentBackground);
    m_pageColumn->setMaximumWidth(int(Frame::pageMaximumWidth));
    m_pageLayout->setContentsMargins(0, int(Frame::pagePaddingY), 0, int(Frame::pagePaddingY));
    m_pageLayout->setSpacing(0);
    m_pageLayout->addStretch(1);
    contentRow->addWidget(m_pageColumn, 1);
    contentRow->addStretch(0);

    m_pageArea->setFrameShape(QFrame::NoFrame);
    // Tab goes from control to control; the area scrolls to the one focused and is no stop itself.
    m_pageArea->setFocusPolicy(Qt::NoFocus);
    m_pageArea->setWidgetResizable(true);
    m_pageArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pageArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pageArea->setAttribute(Qt::WA_TranslucentBackground);
    m_pageArea->viewport()->setAutoFillBackground(false);
    m_pageArea->viewport()->setAttribute(Qt::WA_TranslucentBackground);
    m_pageArea->setWidget(content);
    // A page taller than the window says so with a thin bar at its edge, only while it overflows.
    ScrollBarStyle::overlay(*m_pageArea);
    // The scroll area fills its widget with the window colour; the backdrop must show through.
    content->setAutoFillBackground(false);

    m_fade->setDuration(Frame::pageChangeMs);
    m_fade->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (auto *effect = qobject_cast<QGraphicsOpacityEffect *>(m_pageColumn->graphicsEffect()))
            effect->setOpacity(value.toDouble());
    });
    connect(m_fade, &QVariantAnimation::finished, this, [this] { m_pageColumn->setGraphicsEffect(nullptr); });
}

bool SettingsView::animatesChanges() const
{
    return !m_props.reduceMotion && ViewEnvironment::motionEnabled() && isVisible();
}

bool SettingsView::isAnimatingPageChange() const
{
    return m_fade->state() == QAbstractAnimation::Running;
}

void SettingsView::apply(Props props)
{
    if (props == m_props)
        return;
    const bool sectionChanged = shownSettingsSection(props.selectedSection) != shownSettingsSection(m_props.selectedSection);
    const bool backgroundChanged = props.reduceTransparency != m_props.reduceTransparency;
    m_props = props;
    m_sidebar->apply({shownSettingsSection(m_props.selectedSection), m_props.surface}, sectionChanged && animatesChanges());
    if (backgroundChanged)
        m_gradient->update();
}

void SettingsView::setPage(QWidget *page)
{
    m_fade->stop();
    m_pageColumn->setGraphicsEffect(nullptr);
    if (m_page) {
        // Later, in case the change came from inside the old page.
        m_pageLayout->removeWidget(m_page);
        m_page->hide();
        m_page->setParent(nullptr);
        m_page->deleteLater();
    }
    m_page = page;
    if (!page)
        return;
    m_pageLayout->insertWidget(0, page);
    m_pageArea->verticalScrollBar()->setValue(0);
    if (animatesChanges()) {
        auto *effect = new QGraphicsOpacityEffect(m_pageColumn);
        effect->setOpacity(0);
        m_pageColumn->setGraphicsEffect(effect);
        m_fade->setStartValue(0.0);
        m_fade->setEndValue(1.0);
        m_fade->start();
    }
}

} // namespace tallowmark

#include "moc_SettingsView.cpp"
