#include "views/HeaderButtons.h"

#include "views/KeyboardNavigation.h"
#include "views/MenuStyle.h"
#include "views/Painting.h"
#include "views/Symbols.h"
#include "views/Theme.h"

#include <QCoreApplication>
#include <QMenu>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace tallowmark {

SquareButton::SquareButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Reached by Tab, never taken by a click: the composer keeps the keyboard.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    KeyboardNavigation::setRingRadius(this, Theme::HeaderButton::cornerRadius);
}

void SquareButton::setLook(Look look)
{
    if (look == m_look)
        return;
    const bool resized = look.side != m_look.side;
    m_look = std::move(look);
    if (resized) {
        const int side = int(std::ceil(m_look.side));
        setFixedSize(side, side);
    }
    update();
}

QSize SquareButton::sizeHint() const
{
    const int side = int(std::ceil(m_look.side));
    return {side, side};
}

void SquareButton::paintEvent(QPaintEvent *)
{
    using namespace Theme::HeaderButton;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown())
        painter.setOpacity(Theme::pressedButtonOpacity);
    const QRectF bounds = rect();
    Painting::paintCached(painter, bounds,
                          m_look.fillIsMenu ? QStringLiteral("menu button fill") : QStringLiteral("action button fill"),
                          [&](QPainter &layer) {
                              Painting::fillRounded(layer, bounds, cornerRadius,
                                                    QColor(m_look.fillIsMenu ? menuFill : actionFill));
                          });
    Painting::paintCached(painter, bounds, QStringLiteral("header button stroke"), [&](QPainter &layer) {
        Painting::strokeRounded(layer, bounds, cornerRadius, QColor(stroke));
    });
    if (!m_look.symbol.isEmpty()) {
        const double side = Theme::symbolSide(m_look.contentSize);
        Symbols::paint(painter, QRectF(bounds.center().x() - side / 2, bounds.center().y() - side / 2, side, side),
                       m_look.symbol, m_look.fillIsMenu ? Theme::secondaryText : Theme::primaryText);
    } else {
        painter.setFont(Theme::font(m_look.contentSize, QFont::DemiBold));
        painter.setPen(QColor(Theme::secondaryText));
        painter.drawText(bounds, Qt::AlignCenter, m_look.text);
    }
}

OverlayActionButton::OverlayActionButton(Props props, Callbacks callbacks, QWidget *parent)
    : SquareButton(parent)
    , m_callbacks(std::move(callbacks))
{
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.action)
            m_callbacks.action();
    });
    m_props = std::move(props);
    refresh();
}

void OverlayActionButton::apply(Props props)
{
    if (props == m_props)
        return;
    m_props = std::move(props);
    refresh();
}

void OverlayActionButton::refresh()
{
    using namespace Theme::HeaderButton;
    Look look;
    look.side = m_props.compact ? actionSideCompact : actionSideRegular;
    look.symbol = m_props.symbolName;
    look.contentSize = m_props.compact ? actionSymbolCompact : actionSymbolRegular;
    setLook(look);
    setAccessibleName(Symbols::spokenName(m_props.symbolName));
}

OverlayCardOptionsMenu::OverlayCardOptionsMenu(Props props, Callbacks callbacks, QWidget *parent)
    : SquareButton(parent)
    , m_props(props)
    , m_callbacks(std::move(callbacks))
{
    using namespace Theme::HeaderButton;
    Look look;
    look.side = menuSide;
    look.text = QStringLiteral("•••");
    look.contentSize = menuFontSize;
    look.fillIsMenu = true;
    setLook(look);
    // The dots are drawn as text; a screen reader says what they open.
    setAccessibleName(Symbols::spokenName(SymbolName::ellipsis));
    connect(this, &QAbstractButton::clicked, this, &OverlayCardOptionsMenu::openMenu);
}

QMenu *OverlayCardOptionsMenu::buildMenu(QWidget *parent) const
{
    auto *menu = new QMenu(parent);
    MenuStyle::apply(*menu);
    const auto add = [menu](const QString &title, const std::function<void()> &action) {
        menu->addAction(title, menu, [action] {
            if (action)
                action();
        });
    };
    add(QCoreApplication::translate("QuickCard", "Expand / Show all"), m_callbacks.onExpand);
    add(QCoreApplication::translate("QuickCard", "Search"), m_callbacks.onSearch);
    add(QCoreApplication::translate("QuickCard", "Dashboard"), m_callbacks.onOpenDashboard);
    if (m_props.canSaveCurrentPage)
        add(QCoreApplication::translate("QuickCard", "Save current page"), m_callbacks.onSaveCurrentPage);
    add(QCoreApplication::translate("QuickCard", "Settings"), m_callbacks.onShowSettings);
    if (m_callbacks.isVerboseLoggingEnabled && m_callbacks.isVerboseLoggingEnabled())
        add(QCoreApplication::translate("QuickCard", "Copy context key"), m_callbacks.onCopyContextKey);
    if (m_props.hasInput) {
        menu->addSeparator();
        add(QCoreApplication::translate("QuickCard", "Clear input"), m_callbacks.onClearInput);
    }
    return menu;
}

void OverlayCardOptionsMenu::openMenu()
{
    QMenu *menu = buildMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(MenuStyle::placeUnder(*menu, *this, 0, width(), height() + 4));
    if (KeyboardNavigation::focusRingTarget() == this)
        MenuStyle::openOnFirstEntry(*menu);
}

} // namespace tallowmark

#include "moc_HeaderButtons.cpp"
