#include "views/ScrollBarStyle.h"

#include "views/Theme.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace tallowmark::ScrollBarStyle {

void apply(QAbstractScrollArea &area)
{
    using namespace Theme::ScrollBar;
    static const QString sheet =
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
    area.verticalScrollBar()->setStyleSheet(sheet);
    area.horizontalScrollBar()->setStyleSheet(sheet);
}

} // namespace tallowmark::ScrollBarStyle
