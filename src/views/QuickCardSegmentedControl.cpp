#include "views/QuickCardSegmentedControl.h"

#include "views/AccessibleControls.h"
#include "views/Painting.h"
#include "views/Symbols.h"
#include "views/TextBlock.h"
#include "views/Theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tallowmark {

namespace {

QFont labelFont()
{
    return Theme::font(Theme::Segmented::labelFontSize, QFont::DemiBold);
}

double symbolSide()
{
    return Theme::symbolSide(Theme::Segmented::symbolFontSize);
}

} // namespace

QuickCardSegmentedControl::QuickCardSegmentedControl(Props props, Callbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_props(props)
    , m_callbacks(std::move(callbacks))
{
    AccessibleControls::install();
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents, !m_props.interactive);
    // One stop of the Tab chain; the arrows move between the tabs.
    setFocusPolicy(m_props.interactive ? Qt::TabFocus : Qt::NoFocus);
}

void QuickCardSegmentedControl::select(QuickCardTab tab)
{
    if (m_props.interactive && m_callbacks.onSelectTab)
        m_callbacks.onSelectTab(tab);
}

namespace {

int indexOf(QuickCardTab tab)
{
    const auto at = std::find(allQuickCardTabs.begin(), allQuickCardTabs.end(), tab);
    return at == allQuickCardTabs.end() ? 0 : int(at - allQuickCardTabs.begin());
}

} // namespace

void QuickCardSegmentedControl::apply(Props props)
{
    if (props == m_props)
        return;
    const QuickCardTab previous = m_props.selectedTab;
    m_props = props;
    if (previous != m_props.selectedTab)
        AccessibleControls::notifySelectedTabChanged(this, indexOf(previous), indexOf(m_props.selectedTab));
    setAttribute(Qt::WA_TransparentForMouseEvents, !m_props.interactive);
    setFocusPolicy(m_props.interactive ? Qt::TabFocus : Qt::NoFocus);
    update();
}

QString QuickCardSegmentedControl::label(QuickCardTab tab)
{
    switch (tab) {
    case QuickCardTab::notes: return QStringLiteral("Notes");
    case QuickCardTab::links: return QStringLiteral("Links");
    case QuickCardTab::tasks: return QStringLiteral("Tasks");
    case QuickCardTab::media: return QStringLiteral("Media");
    }
    return {};
}

QStringView QuickCardSegmentedControl::symbol(QuickCardTab tab)
{
    switch (tab) {
    case QuickCardTab::notes: return SymbolName::noteText;
    case QuickCardTab::links: return SymbolName::link;
    case QuickCardTab::tasks: return SymbolName::checkmarkCircle;
    case QuickCardTab::media: return SymbolName::photo;
    }
    return {};
}

double QuickCardSegmentedControl::buttonWidth(QuickCardTab tab) const
{
    using namespace Theme::Segmented;
    return std::ceil(2 * buttonPaddingX + symbolSide() + labelSpacing + TextBlock::naturalWidth(label(tab), labelFont()));
}

double QuickCardSegmentedControl::buttonHeight() const
{
    using namespace Theme::Segmented;
    return std::ceil(2 * buttonPaddingY + std::max(TextBlock::lineHeight(labelFont()), symbolSide()));
}

QRectF QuickCardSegmentedControl::tabRect(QuickCardTab tab) const
{
    using namespace Theme::Segmented;
    double x = padding;
    for (const QuickCardTab each : allQuickCardTabs) {
        const double width = buttonWidth(each);
        if (each == tab)
            return {x, padding, width, buttonHeight()};
        x += width + spacing;
    }
    return {};
}

QSize QuickCardSegmentedControl::sizeHint() const
{
    using namespace Theme::Segmented;
    const QRectF last = tabRect(QuickCardTab::media);
    return {int(std::ceil(last.right() + padding)), int(std::ceil(buttonHeight() + 2 * padding))};
}

QSize QuickCardSegmentedControl::minimumSizeHint() const
{
    return sizeHint();
}

void QuickCardSegmentedControl::paintEvent(QPaintEvent *)
{
    using namespace Theme::Segmented;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(QPointF(0, 0), QSizeF(sizeHint()));
    Painting::fillRounded(painter, bounds, Painting::capsuleRadius(bounds), QColor(fill));
    Painting::strokeRounded(painter, bounds, Painting::capsuleRadius(bounds),
                            QColor(QuickCardSurfaceStyle::segmentOutline));

    const QFont font = labelFont();
    for (const QuickCardTab tab : allQuickCardTabs) {
        const QRectF button = tabRect(tab);
        const bool selected = tab == m_props.selectedTab;
        if (selected) {
            Painting::fillRounded(painter, button, Painting::capsuleRadius(button),
                                  QColor(QuickCardSurfaceStyle::segmentSelectedFill));
            Painting::strokeRounded(painter, button, Painting::capsuleRadius(button),
                                    QColor(QuickCardSurfaceStyle::segmentSelectedStroke));
        }
        const Tint color = selected ? Theme::primaryText : unselectedText;
        const double side = symbolSide();
        const QRectF symbolRect(button.left() + buttonPaddingX, button.center().y() - side / 2, side, side);
        Symbols::paint(painter, symbolRect, symbol(tab), color);
        const TextBlock text = TextBlock::singleLine(label(tab), font, button.width());
        text.paint(painter, QPointF(symbolRect.right() + labelSpacing, button.center().y() - text.height / 2), color);
    }
}

void QuickCardSegmentedControl::keyPressEvent(QKeyEvent *event)
{
    const auto tabs = allQuickCardTabs;
    const auto at = std::find(tabs.begin(), tabs.end(), m_props.selectedTab);
    const qsizetype index = at == tabs.end() ? 0 : at - tabs.begin();
    qsizetype wanted = index;
    switch (event->key()) {
    case Qt::Key_Left: wanted = std::max<qsizetype>(index - 1, 0); break;
    case Qt::Key_Right: wanted = std::min<qsizetype>(index + 1, std::ssize(tabs) - 1); break;
    case Qt::Key_Home: wanted = 0; break;
    case Qt::Key_End: wanted = std::ssize(tabs) - 1; break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
    if (wanted != index)
        select(tabs[std::size_t(wanted)]);
}

void QuickCardSegmentedControl::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // After the focus event Qt sends for the switcher itself: the reader then hears the tab shown.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (hasFocus())
                AccessibleControls::notifySelectedTabChanged(this, indexOf(m_props.selectedTab),
                                                             indexOf(m_props.selectedTab));
        },
        Qt::QueuedConnection);
}

void QuickCardSegmentedControl::mousePressEvent(QMouseEvent *event)
{
    m_pressed.reset();
    for (const QuickCardTab tab : allQuickCardTabs) {
        if (event->button() == Qt::LeftButton && tabRect(tab).contains(event->position()))
            m_pressed = tab;
    }
    event->accept();
}

void QuickCardSegmentedControl::mouseReleaseEvent(QMouseEvent *event)
{
    const std::optional<QuickCardTab> pressed = std::exchange(m_pressed, std::nullopt);
    if (pressed && tabRect(*pressed).contains(event->position()) && m_callbacks.onSelectTab)
        m_callbacks.onSelectTab(*pressed);
    event->accept();
}

} // namespace tallowmark
