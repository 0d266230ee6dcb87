#include "views/ScrollBarStyle.h"

#include "views/Theme.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollBar>

namespace tallowmark::ScrollBarStyle {

namespace {

QString themedSheet()
{
    using namespace Theme::ScrollBar;
    return
        QStringLiteral("QScrollBar { background: transparent; border: none; margin: 0; }"
                       "QScrollBar:vertical { width: %1px; }"
                       "QScrollBar:horizontal { height: %1px; }"
                       "QScrollBar::handle { background: %2; border-radius: %3px; margin: %4px; }"
                       "QScrollBar::handle:hover { background: %5; }"
                       "QScrollBar::handle:vertical { min-height: %6px; }"
                       "QScrollBar::handle:horizontal { min-width: %6px; }"
                       "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; }"
                       "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
            .arg(width)
            .arg(cssColor(handle))
            .arg((width - 2 * handleInset) / 2)
            .arg(handleInset)
            .arg(cssColor(handleHover))
            .arg(handleMinimumLength);
}

// The overlaid bar: a sibling of the viewport, above it at the trailing edge, mirroring the area's
// own (hidden) vertical bar both ways.
class OverlayScrollBar final : public QScrollBar {
public:
    explicit OverlayScrollBar(QAbstractScrollArea &area)
        : QScrollBar(Qt::Vertical, &area)
        , m_area(area)
    {
        setObjectName(QStringLiteral("OverlayScrollBar"));
        setStyleSheet(themedSheet());
        setFocusPolicy(Qt::NoFocus);
        QScrollBar *source = area.verticalScrollBar();
        connect(source, &QScrollBar::rangeChanged, this, [this, source](int minimum, int maximum) {
            setRange(minimum, maximum);
            setPageStep(source->pageStep());
            setSingleStep(source->singleStep());
            follow();
        });
        connect(source, &QScrollBar::valueChanged, this, &QScrollBar::setValue);
        connect(this, &QScrollBar::valueChanged, source, &QScrollBar::setValue);
        setRange(source->minimum(), source->maximum());
        setPageStep(source->pageStep());
        setValue(source->value());
        area.installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_area && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
            follow();
        return QScrollBar::eventFilter(watched, event);
    }

private:
    void follow()
    {
        const QRect port = m_area.viewport()->geometry();
        const int side = int(Theme::ScrollBar::width);
        // The trailing edge: the left one right to left.
        const int left = m_area.isRightToLeft() ? port.left() : port.right() + 1 - side;
        setGeometry(left, port.top(), side, port.height());
        setVisible(maximum() > minimum());
        raise();
    }

    QAbstractScrollArea &m_area;
};

} // namespace

void apply(QAbstractScrollArea &area)
{
    const QString sheet = themedSheet();
    area.verticalScrollBar()->setStyleSheet(sheet);
    area.horizontalScrollBar()->setStyleSheet(sheet);
}

void overlay(QAbstractScrollArea &area)
{
    // Found by name: the bar is a plain QScrollBar to Qt's type checks (it declares no meta-object).
    if (area.findChild<QScrollBar *>(QStringLiteral("OverlayScrollBar"), Qt::FindDirectChildrenOnly))
        return;
    new OverlayScrollBar(area);
}

} // namespace tallowmark::ScrollBarStyle
