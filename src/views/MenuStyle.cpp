#include "views/MenuStyle.h"

#include "views/Theme.h"

#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace tallowmark::MenuStyle {

void apply(QMenu &menu)
{
    using namespace Theme;
    static const QString sheet =
        QStringLiteral("QMenu { background: %1; color: %2; border: 1px solid %3; border-radius: 8px; padding: 5px; }"
                       "QMenu::item { padding: 5px 20px 5px 12px; border-radius: 5px; }"
                       "QMenu::item:selected { background: %4; color: %5; }"
                       "QMenu::item:disabled { color: %6; }"
                       "QMenu::separator { height: 1px; background: %3; margin: 5px 6px; }")
            .arg(cssColor(materialFill(Material::popover, false)), cssColor(primaryText), cssColor(LayerPopover::border),
                 cssColor(systemBlue), cssColor(white(1.0)), cssColor(secondaryText));
    menu.setStyleSheet(sheet);
    menu.setFont(font(13));
}

void openOnFirstEntry(QMenu &menu)
{
    // Once the menu shows: an entry made active before it shows is reset by the opening.
    QTimer::singleShot(0, &menu, [menu = QPointer<QMenu>(&menu)] {
        if (!menu || !menu->isVisible() || menu->activeAction())
            return;
        const QList<QAction *> entries = menu->actions();
        const auto first = std::find_if(entries.begin(), entries.end(), [](const QAction *entry) {
            return entry->isVisible() && entry->isEnabled() && !entry->isSeparator();
        });
        if (first != entries.end())
            menu->setActiveAction(*first);
    });
}

QPoint placeUnder(const QMenu &menu, const QWidget &anchor, double left, double right, double y)
{
    if (!anchor.isRightToLeft())
        return anchor.mapToGlobal(QPointF(left, y)).toPoint();
    return anchor.mapToGlobal(QPointF(right, y)).toPoint() - QPoint(menu.sizeHint().width(), 0);
}

} // namespace tallowmark::MenuStyle
