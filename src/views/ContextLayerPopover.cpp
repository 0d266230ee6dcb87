#include "views/ContextLayerPopover.h"

#include "views/ContextLayerRow.h"
#include "views/Painting.h"
#include "views/TextLabel.h"
#include "views/Theme.h"
#include "views/ViewEnvironment.h"
#include "views/WindowSurface.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <QVBoxLayout>

namespace tallowmark {

namespace {

// A thin line filled by its parent's paint.
class Divider final : public QWidget {
public:
    explicit Divider(QWidget *parent)
        : QWidget(parent)
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(Theme::LayerPopover::divider));
    }
};

} // namespace

ContextLayerPopoverContent::ContextLayerPopoverContent(QList<ContextLayerOption> options, Callbacks callbacks,
                                                       QWidget *parent)
    : QWidget(parent)
{
    using namespace Theme::LayerPopover;
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(int(Theme::LayerPopover::width));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new TextLabel({QCoreApplication::translate("QuickCard", "Save to"), Theme::font(headerFontSize, QFont::DemiBold),
                                  Theme::secondaryText, 1},
                                 this);
    auto *headerBox = new QVBoxLayout;
    headerBox->setContentsMargins(int(headerPaddingX), int(headerPaddingTop), int(headerPaddingX),
                                  int(headerPaddingBottom));
    headerBox->addWidget(header);
    layout->addLayout(headerBox);

    m_divider = new Divider(this);
    layout->addWidget(m_divider);

    auto *rows = new QVBoxLayout;
    rows->setContentsMargins(int(Theme::LayerRow::outerPaddingX), int(rowsPaddingY), int(Theme::LayerRow::outerPaddingX),
                             int(rowsPaddingY));
    rows->setSpacing(int(rowSpacing));
    for (const ContextLayerOption &option : options) {
        auto *row = new ContextLayerRow(option, {[onSelect = callbacks.onSelect, option] {
                                            if (onSelect)
                                                onSelect(option);
                                        }},
                                        this);
        rows->addWidget(row);
        m_rows.append(row);
    }
    layout->addLayout(rows);
}

ContextLayerPopover::ContextLayerPopover(QList<ContextLayerOption> options,
                                         ContextLayerPopoverContent::Callbacks callbacks, QWidget *parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
{
    WindowSurface::prepare(*this);
    setAttribute(Qt::WA_DeleteOnClose);
    m_content = new ContextLayerPopoverContent(std::move(options), std::move(callbacks), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_content);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    WindowSurface::follow(*this, [this] {
        QPainterPath path;
        const double radius = Theme::LayerPopover::cornerRadius;
        path.addRoundedRect(QRectF(rect()), radius, radius);
        return QRegion(path.toFillPolygon().toPolygon());
    });
}

void ContextLayerPopover::showBelow(const QRect &anchor)
{
    adjustSize();
    const QSize size = sizeHint();
    const QScreen *screen = QGuiApplication::screenAt(anchor.center());
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const int gap = int(Theme::LayerPopover::anchorGap);
    QPoint position(anchor.center().x() - size.width() / 2, anchor.bottom() + 1 + gap);
    if (available.isValid()) {
        if (position.y() + size.height() > available.bottom())
            position.setY(anchor.top() - gap - size.height());
        position.setX(std::clamp(position.x(), available.left(), std::max(available.left(), available.right() - size.width())));
    }
    move(position);
    show();
}

void ContextLayerPopover::paintEvent(QPaintEvent *)
{
    using namespace Theme::LayerPopover;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    const bool translucent = ViewEnvironment::translucentWindows();
    const Tint fill = Theme::materialFill(Material::popover, translucent, ViewEnvironment::blurBehindWindows());
    Painting::fillRounded(painter, bounds, cornerRadius, QColor(fill));
    Painting::strokeRounded(painter, bounds, cornerRadius, QColor(border));
}

} // namespace tallowmark

#include "moc_ContextLayerPopover.cpp"
