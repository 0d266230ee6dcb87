#include "dashboard/DashboardSidebarView.h"

#include "dashboard/DashboardSearchView.h"
#include "dashboard/DashboardSurfaces.h"
#include "dashboard/DashboardTheme.h"
#include "dashboard/DashboardTr.h"
#include "store/TallowMarkBrandAssets.h"
#include "views/Painting.h"
#include "views/Symbols.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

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
        // Scaled here, as the window is built (again soon after each closing), not in its first
        // frame; only the scaled pixels are kept, by the window.
        scale(devicePixelRatioF());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        const double ratio = painter.device()->devicePixelRatioF();
        if (ratio != m_ratio)
            scale(ratio);
        if (!m_logo.isNull()) {
            const QSizeF logical(m_logo.width() / ratio, m_logo.height() / ratio);
            const QPointF centre = frame().center();
            painter.drawPixmap(QRectF(centre.x() - logical.width() / 2, centre.y() - logical.height() / 2, logical.width(),
                                      logical.height()),
                               m_logo, QRectF(m_logo.rect()));
            return;
        }
        painter.setFont(Theme::font(Sidebar::logoLetterFontSize, QFont::Bold));
        painter.setPen(QColor(Theme::primaryText));
        painter.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("T"));
    }

private:
    // The logo's frame in the widget, in its proportions.
    QRectF frame() const
    {
        const double scale = std::min(Sidebar::logoWidth / m_logoSize.width(), Sidebar::logoHeight / m_logoSize.height());
        const QSizeF size(m_logoSize.width() * scale, m_logoSize.height() * scale);
        const double left = isRightToLeft() ? Sidebar::logoWidth - size.width() : 0;
        return {QPointF(left, (Sidebar::logoHeight - size.height()) / 2), size};
    }

    // As Painting::drawImageFit scales an image into a frame, but into the widget's own pixmap: the
    // shared cache keys a scaled image by its source, and each window's logo is one of its own.
    void scale(double ratio)
    {
        m_ratio = ratio;
        m_logo = {};
        const std::optional<QImage> logo = TallowMarkBrandAssets::logoImage();
        if (!logo || logo->isNull())
            return;
        m_logoSize = logo->size();
        const QRectF target = frame();
        const QSize pixels(std::max(1, int(std::lround(target.width() * ratio))),
                           std::max(1, int(std::lround(target.height() * ratio))));
        m_logo = QPixmap::fromImage(logo->scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }

    double m_ratio = 0;
    QSize m_logoSize;
    QPixmap m_logo;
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
        DashboardSurfaces::paintRounded(painter, square, Sidebar::settingsCornerRadius, Sidebar::settingsFill, Sidebar::settingsStroke);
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
