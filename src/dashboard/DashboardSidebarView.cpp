#include "dashboard/DashboardSidebarView.h"

#include "dashboard/DashboardSearchView.h"
#include "dashboard/DashboardTheme.h"
#include "dashboard/DashboardTr.h"
#include "store/TallowMarkBrandAssets.h"
#include "views/Painting.h"
#include "views/Symbols.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace tallowmark {

namespace {

namespace Sidebar = DashboardTheme::Sidebar;

// The logo at the leading edge of its frame, kept in its proportions; the letter "T" without one.
class SidebarBrandLogo final : public QWidget {
public:
    explicit SidebarBrandLogo(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(int(Sidebar::logoWidth), int(Sidebar::logoHeight));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        if (m_logo && !m_logo->isNull()) {
            const double scale = std::min(Sidebar::logoWidth / m_logo->width(), Sidebar::logoHeight / m_logo->height());
            const QSizeF size(m_logo->width() * scale, m_logo->height() * scale);
            const double left = isRightToLeft() ? Sidebar::logoWidth - size.width() : 0;
            Painting::drawImageFit(painter, QRectF(QPointF(left, (Sidebar::logoHeight - size.height()) / 2), size), *m_logo);
            return;
        }
        painter.setFont(Theme::font(Sidebar::logoLetterFontSize, QFont::Bold));
        painter.setPen(QColor(Theme::primaryText));
        painter.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("T"));
    }

private:
    // Kept by the window, so that it goes when the closed window is let go.
    const std::optional<QImage> m_logo = TallowMarkBrandAssets::logoImage();
};

// The gear on a faint rounded square; the whole square takes the click.
class SettingsButton final : public QAbstractButton {
public:
    explicit SettingsButton(QWidget *parent)
        : QAbstractButton(parent)
    {
        setFixedSize(int(Sidebar::settingsSide), int(Sidebar::settingsSide));
        setCursor(Qt::PointingHandCursor);
        setToolTip(DashboardTr::tr("Open Settings"));
        setAccessibleName(DashboardTr::tr("Open Settings"));
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF square(rect());
        Painting::fillRounded(painter, square, Sidebar::settingsCornerRadius, QColor(Sidebar::settingsFill));
        Painting::strokeRounded(painter, square, Sidebar::settingsCornerRadius, QColor(Sidebar::settingsStroke));
        const double side = Theme::symbolSide(Sidebar::settingsSymbolFontSize);
        Symbols::paint(painter, QRectF(square.center().x() - side / 2, square.center().y() - side / 2, side, side),
                       SymbolName::gearshape, QColor(Sidebar::settingsSymbol));
    }
};

} // namespace

DashboardSidebarView::DashboardSidebarView(DashboardContextIcons &icons, Callbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_callbacks(std::move(callbacks))
{
    m_settings = new SettingsButton(this);
    connect(m_settings, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onShowSettings)
            m_callbacks.onShowSettings();
    });
    auto *topLine = new QHBoxLayout;
    topLine->setContentsMargins(0, 0, 0, 0);
    topLine->addWidget(new SidebarBrandLogo(this), 0, Qt::AlignVCenter);
    topLine->addSpacing(int(Sidebar::topLineMinimumGap));
    topLine->addStretch(1);
    topLine->addWidget(m_settings, 0, Qt::AlignVCenter);

    m_search = new DashboardSearchView({{}, DashboardTr::tr("Search all memory")},
                                       {[this](const QString &query) {
                                           if (m_callbacks.onSearchQueryChanged)
                                               m_callbacks.onSearchQueryChanged(query);
                                       }},
                                       this);
    auto *header = new QVBoxLayout;
    header->setContentsMargins(int(Sidebar::headerPaddingX), int(Sidebar::headerPaddingTop), int(Sidebar::headerPaddingX), 0);
    header->setSpacing(int(Sidebar::headerSpacing));
    header->addLayout(topLine);
    header->addWidget(m_search);

    m_list = new DashboardSidebarListView(icons, m_callbacks.rows, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(Sidebar::spacing));
    layout->addLayout(header);
    layout->addWidget(m_list, 1);
}

void DashboardSidebarView::apply(Props props)
{
    m_search->apply({props.searchQuery, m_search->props().placeholder});
    if (props.rows)
        m_list->apply(std::move(*props.rows));
}

} // namespace tallowmark

#include "moc_DashboardSidebarView.cpp"
