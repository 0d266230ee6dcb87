#include "views/QuickCardSegmentedControl.h"

#include "views/AccessibleControls.h"
#include "views/Painting.h"
#include "views/Symbols.h"
#include "views/TextBlock.h"
#include "views/Theme.h"

#include <QCoreApplication>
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

// The least of the selected tab's label a short row keeps before "…".
constexpr double minimumLabelRoom = 48;

int indexOf(QuickCardTab tab)
{
    const auto at = std::find(allQuickCardTabs.begin(), allQuickCardTabs.end(), tab);
    return at == allQuickCardTabs.end() ? 0 : int(at - allQuickCardTabs.begin());
}

} // namespace

QuickCardSegmentedControl::QuickCardSegmentedControl(Props props, Callbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_props(props)
    , m_callbacks(std::move(callbacks))
{
    AccessibleControls::markPaintedChoices(
        this, {AccessibleControls::PaintedChoices::Kind::tabs, [] { return QCoreApplication::translate("QuickCard", "Item kinds"); },
               int(allQuickCardTabs.size()), [](int index) { return label(allQuickCardTabs[std::size_t(index)]); },
               [this](int index) { return tabRect(allQuickCardTabs[std::size_t(index)]); },
               [this] { return indexOf(m_props.selectedTab); },
               [this](int index) { select(allQuickCardTabs[std::size_t(index)]); }});
    setAttribute(Qt::WA_TranslucentBackground);
    // As wide as the labels need; where the row has less room, the tabs but the selected one show
    // their symbol alone (compact()).
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents, !m_props.interactive);
    // One stop of the Tab chain; the arrows move between the tabs.
    setFocusPolicy(m_props.interactive ? Qt::TabFocus : Qt::NoFocus);
}

void QuickCardSegmentedControl::select(QuickCardTab tab)
{
    if (m_props.interactive && m_callbacks.onSelectTab)
        m_callbacks.onSelectTab(tab);
}


void QuickCardSegmentedControl::apply(Props props)
{
    if (props == m_props)
        return;
    const QuickCardTab previous = m_props.selectedTab;
    m_props = props;
    if (previous != m_props.selectedTab)
        AccessibleControls::notifyChoiceChanged(this, indexOf(previous), indexOf(m_props.selectedTab));
    setAttribute(Qt::WA_TransparentForMouseEvents, !m_props.interactive);
    setFocusPolicy(m_props.interactive ? Qt::TabFocus : Qt::NoFocus);
    if (previous != m_props.selectedTab)
        updateGeometry();
    update();
}

QString QuickCardSegmentedControl::label(QuickCardTab tab)
{
    switch (tab) {
    case QuickCardTab::notes: return QCoreApplication::translate("QuickCard", "Notes");
    case QuickCardTab::links: return QCoreApplication::translate("QuickCard", "Links");
    case QuickCardTab::tasks: return QCoreApplication::translate("QuickCard", "Tasks");
    case QuickCardTab::media: return QCoreApplication::translate("QuickCard", "Media");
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
    return std::ceil(2 * buttonPaddingX + symbolSide() + labelSpacing + labelWidth(tab));
}

double QuickCardSegmentedControl::labelWidth(QuickCardTab tab) const
{
    const QFont font = labelFont();
    if (font != m_measuredFont) {
        m_measuredFont = font;
        m_measuredLabels = {};
    }
    MeasuredLabel &measured = m_measuredLabels[std::size_t(indexOf(tab))];
    if (QString text = label(tab); measured.text.isNull() || text != measured.text) {
        measured.width = TextBlock::naturalWidth(text, font);
        measured.text = std::move(text);
        measured.room = -1;
    }
    return measured.width;
}

const TextBlock &QuickCardSegmentedControl::labelLine(QuickCardTab tab, double room) const
{
    labelWidth(tab); // the font and text checked
    MeasuredLabel &measured = m_measuredLabels[std::size_t(indexOf(tab))];
    if (measured.room != room) {
        measured.line = TextBlock::singleLine(measured.text, m_measuredFont, room);
        measured.room = room;
    }
    return measured.line;
}

double QuickCardSegmentedControl::shownWidth(QuickCardTab tab, bool narrow) const
{
    using namespace Theme::Segmented;
    if (!narrow)
        return buttonWidth(tab);
    const double symbolOnly = std::ceil(2 * buttonPaddingX + symbolSide());
    if (tab != m_props.selectedTab)
        return symbolOnly;
    // The selected tab takes the room the others leave, its label elided when even that is short.
    double others = 0;
    for (const QuickCardTab each : allQuickCardTabs)
        others += each == tab ? 0 : symbolOnly + spacing;
    return std::clamp(width() - 2 * padding - others, symbolOnly, buttonWidth(tab));
}

bool QuickCardSegmentedControl::compact() const
{
    return width() < sizeHint().width();
}

double QuickCardSegmentedControl::buttonHeight() const
{
    using namespace Theme::Segmented;
    return std::ceil(2 * buttonPaddingY + std::max(TextBlock::lineHeight(labelFont()), symbolSide()));
}

QRectF QuickCardSegmentedControl::tabRect(QuickCardTab tab) const
{
    return tabRects()[std::size_t(indexOf(tab))];
}

std::array<QRectF, allQuickCardTabs.size()> QuickCardSegmentedControl::tabRects() const
{
    using namespace Theme::Segmented;
    const bool narrow = compact();
    const double height = buttonHeight();
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    std::array<QRectF, allQuickCardTabs.size()> rects;
    double x = padding;
    for (std::size_t i = 0; i < allQuickCardTabs.size(); ++i) {
        const double shown = shownWidth(allQuickCardTabs[i], narrow);
        rects[i] = {x, padding, shown, height};
        // Right to left the tabs run from the right edge.
        if (mirrored)
            rects[i].moveLeft(width() - rects[i].right());
        x += shown + spacing;
    }
    return rects;
}

QSize QuickCardSegmentedControl::sizeHint() const
{
    using namespace Theme::Segmented;
    double right = padding - spacing;
    for (const QuickCardTab each : allQuickCardTabs)
        right += spacing + buttonWidth(each);
    return {int(std::ceil(right + padding)), int(std::ceil(buttonHeight() + 2 * padding))};
}

QSize QuickCardSegmentedControl::minimumSizeHint() const
{
    using namespace Theme::Segmented;
    // Compact: the others their symbol alone, the selected tab with at least the start of its label.
    const double symbolOnly = std::ceil(2 * buttonPaddingX + symbolSide());
    double right = padding - spacing;
    for (const QuickCardTab each : allQuickCardTabs) {
        const double selected = std::min(buttonWidth(each), symbolOnly + labelSpacing + minimumLabelRoom);
        right += spacing + (each == m_props.selectedTab ? selected : symbolOnly);
    }
    return {int(std::ceil(right + padding)), sizeHint().height()};
}

void QuickCardSegmentedControl::paintEvent(QPaintEvent *)
{
    using namespace Theme::Segmented;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Around the tabs as they are drawn (narrower than the control where it is compact and has room to spare).
    // Placed once a paint: each place asks every label's width and whether the control is compact.
    const auto buttons = tabRects();
    const QRectF last = buttons.back();
    const double barHeight = sizeHint().height();
    const QRectF bounds = layoutDirection() == Qt::RightToLeft
        ? QRectF(last.left() - padding, 0, width() - last.left() + padding, barHeight)
        : QRectF(0, 0, last.right() + padding, barHeight);
    Painting::paintCached(painter, bounds, QStringLiteral("segments fill"), [&](QPainter &layer) {
        Painting::fillRounded(layer, bounds, Painting::capsuleRadius(bounds), QColor(fill));
    });
    Painting::paintCached(painter, bounds, QStringLiteral("segments stroke"), [&](QPainter &layer) {
        Painting::strokeRounded(layer, bounds, Painting::capsuleRadius(bounds),
                                QColor(QuickCardSurfaceStyle::segmentOutline));
    });

    for (std::size_t i = 0; i < allQuickCardTabs.size(); ++i) {
        const QuickCardTab tab = allQuickCardTabs[i];
        const QRectF &button = buttons[i];
        const bool selected = tab == m_props.selectedTab;
        if (selected) {
            Painting::paintCached(painter, button, QStringLiteral("segment fill"), [&](QPainter &layer) {
                Painting::fillRounded(layer, button, Painting::capsuleRadius(button),
                                      QColor(QuickCardSurfaceStyle::segmentSelectedFill));
            });
            Painting::paintCached(painter, button, QStringLiteral("segment stroke"), [&](QPainter &layer) {
                Painting::strokeRounded(layer, button, Painting::capsuleRadius(button),
                                        QColor(QuickCardSurfaceStyle::segmentSelectedStroke));
            });
        }
        const Tint color = selected ? Theme::primaryText : unselectedText;
        const double side = symbolSide();
        const bool mirrored = layoutDirection() == Qt::RightToLeft;
        const double symbolLeft = mirrored ? button.right() - buttonPaddingX - side : button.left() + buttonPaddingX;
        const QRectF symbolRect(symbolLeft, button.center().y() - side / 2, side, side);
        Symbols::paint(painter, symbolRect, symbol(tab), color);
        const double labelRoom = button.width() - 2 * buttonPaddingX - side - labelSpacing;
        if (labelRoom < 1)
            continue;
        const TextBlock &text = labelLine(tab, labelRoom);
        const double textTop = button.center().y() - text.height / 2;
        if (mirrored)
            text.paintRightAligned(painter, QPointF(symbolRect.left() - labelSpacing, textTop), color);
        else
            text.paint(painter, QPointF(symbolRect.right() + labelSpacing, textTop), color);
    }
}

void QuickCardSegmentedControl::keyPressEvent(QKeyEvent *event)
{
    const auto tabs = allQuickCardTabs;
    const auto at = std::find(tabs.begin(), tabs.end(), m_props.selectedTab);
    const qsizetype index = at == tabs.end() ? 0 : at - tabs.begin();
    qsizetype wanted = index;
    // The arrow toward the next tab on screen: mirrored right to left.
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        if ((event->key() == Qt::Key_Right) != mirrored)
            wanted = std::min<qsizetype>(index + 1, std::ssize(tabs) - 1);
        else
            wanted = std::max<qsizetype>(index - 1, 0);
        break;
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
                AccessibleControls::notifyChoiceChanged(this, indexOf(m_props.selectedTab),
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

#include "moc_QuickCardSegmentedControl.cpp"
