#include "app/MenuBarController.h"

#include "overlay/GlobalShortcutService.h"
#include "store/TallowMarkBrandAssets.h"
#include "store/TallowMarkReleaseConfiguration.h"
#include "views/MenuStyle.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFont>
#include <QGuiApplication>
#include <QIconEngine>
#include <QMenu>
#include <QPaintDevice>
#include <QPainter>
#include <QPointer>

#include <array>
#include <memory>
#include <utility>

namespace tallowmark {

namespace {

// Panels ask for 16 to 24 pixels; larger sizes serve high-density screens.
constexpr std::array iconSides{16, 22, 24, 32, 48, 64};

const QColor glyphColor(0xf4, 0xf4, 0xf4);
const QColor rimColor(0, 0, 0, 190);

// The template's shape in one colour.
QImage tinted(const QImage &shape, const QColor &color)
{
    QImage result(shape.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.drawImage(0, 0, shape);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(result.rect(), color);
    return result;
}

QPixmap glyphPixmap(int side)
{
    QImage shape = TallowMarkBrandAssets::menuBarTemplateImage(side / 18.0);
    if (shape.isNull())
        return {};
    shape.setDevicePixelRatio(1);
    const QImage rim = tinted(shape, rimColor);
    QImage image(shape.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const int offset = std::max(1, side / 24);
    for (const QPoint shift : {QPoint(-offset, 0), QPoint(offset, 0), QPoint(0, -offset), QPoint(0, offset)})
        painter.drawImage(shift, rim);
    painter.drawImage(0, 0, tinted(shape, glyphColor));
    painter.end();
    return QPixmap::fromImage(image);
}

QPixmap letterPixmap(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(side * 3 / 4);
    painter.setFont(font);
    painter.setPen(glyphColor);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("T"));
    return pixmap;
}

// The status icon, drawn the first time a size of it is asked for: drawn in all six sizes up front it
// held the icon's showing back, while the X11 tray asks for its one size only when it paints the icon
// it has taken in. Sizes are counted in device pixels, as an engine's are.
class DeferredIconEngine final : public QIconEngine {
public:
    struct Drawing {
        std::function<QIcon()> draw;
        std::optional<QIcon> icon;
    };

    explicit DeferredIconEngine(std::shared_ptr<Drawing> drawing)
        : m_drawing(std::move(drawing))
    {
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPaintDevice *device = painter->device();
        const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return pixmap(size, mode, state).size();
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }

    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("TallowMarkDeferredIcon"); }
    QIconEngine *clone() const override { return new DeferredIconEngine(m_drawing); }

private:
    const QIcon &icon()
    {
        if (!m_drawing->icon)
            m_drawing->icon = std::exchange(m_drawing->draw, {})();
        return *m_drawing->icon;
    }

    std::shared_ptr<Drawing> m_drawing;
};

} // namespace

MenuBarController::MenuBarController(GlobalShortcutService &globalShortcutService, Callbacks callbacks, QObject *parent)
    : QObject(parent)
    , m_globalShortcutService(globalShortcutService)
    , m_callbacks(std::move(callbacks))
{
    configureStatusItem();
    connect(&m_globalShortcutService, &GlobalShortcutService::shortcutChanged, this, &MenuBarController::showShortcut);
    connect(&m_statusItem, &QSystemTrayIcon::messageClicked, this, [this] {
        if (m_onNoticeClicked)
            m_onNoticeClicked();
    });
    showShortcut();
}

void MenuBarController::showNotice(const QString &title, const QString &text, std::function<void()> onClicked)
{
    m_onNoticeClicked = std::move(onClicked);
    m_statusItem.showMessage(title, text, QSystemTrayIcon::Information);
    log(QStringLiteral("notice shown"));
}

MenuBarController::~MenuBarController()
{
    m_statusItem.setContextMenu(nullptr);
}

QIcon MenuBarController::statusItemIcon(bool *usedFallback)
{
    QIcon icon;
    for (const int side : iconSides) {
        const QPixmap glyph = glyphPixmap(side);
        if (glyph.isNull())
            break;
        icon.addPixmap(glyph);
    }
    if (usedFallback)
        *usedFallback = icon.isNull();
    if (icon.isNull()) {
        for (const int side : iconSides)
            icon.addPixmap(letterPixmap(side));
    }
    return icon;
}

QIcon MenuBarController::deferredStatusItemIcon(std::function<void(bool usedFallback)> onDrawn)
{
    auto drawing = std::make_shared<DeferredIconEngine::Drawing>();
    drawing->draw = [onDrawn = std::move(onDrawn)] {
        bool usedFallback = false;
        QIcon icon = statusItemIcon(&usedFallback);
        if (onDrawn)
            onDrawn(usedFallback);
        return icon;
    };
    return QIcon(new DeferredIconEngine(std::move(drawing)));
}

void MenuBarController::configureStatusItem()
{
    log(QStringLiteral("creating status item"));
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        log(QStringLiteral("status item unavailable: no system tray on this desktop; the icon appears when a tray "
                           "starts"),
            TallowMarkDiagnosticsLevel::error);
    }

    m_statusItem.setIcon(deferredStatusItemIcon([self = QPointer<MenuBarController>(this)](bool usedFallback) {
        if (!self)
            return;
        if (usedFallback) {
            self->log(QStringLiteral("failed to load icon: using text fallback"), TallowMarkDiagnosticsLevel::error);
        } else {
            self->log(QStringLiteral("icon loaded"));
        }
    }));
    m_statusItem.setToolTip(TallowMarkReleaseConfiguration::resolvedDisplayName());
    connect(&m_statusItem, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        handleStatusItemPress(reason, QGuiApplication::queryKeyboardModifiers());
    });

    m_statusMenu = std::make_unique<QMenu>();
    // Styled after the icon is shown, at the latest as it first opens: the style needs the font
    // database, whose start-up would otherwise hold back the icon.
    connect(m_statusMenu.get(), &QMenu::aboutToShow, this, &MenuBarController::styleMenu);
    const auto addItem = [this](const QString &title, const std::function<void()> &callback) {
        QAction *action = m_statusMenu->addAction(title);
        connect(action, &QAction::triggered, this, [callback] {
            if (callback)
                callback();
        });
        return action;
    };
    m_showTallowMarkItem = addItem(QCoreApplication::translate("TrayMenu", "Show TallowMark"), m_callbacks.onShowTallowMark);
    // The key is the global one: it shows here, but the menu itself does not answer it.
    m_showTallowMarkItem->setShortcutContext(Qt::WidgetShortcut);
    addItem(QCoreApplication::translate("TrayMenu", "Show Dashboard"), m_callbacks.onShowDashboard);
    m_statusMenu->addSeparator();
    addItem(QCoreApplication::translate("TrayMenu", "Settings"), m_callbacks.onShowSettings);
    if (m_callbacks.onShowAbout)
        addItem(QCoreApplication::translate("TrayMenu", "About TallowMark"), m_callbacks.onShowAbout);
    m_statusMenu->addSeparator();
    addItem(QCoreApplication::translate("TrayMenu", "Quit TallowMark"), m_callbacks.onQuit);
    // The tray shows this menu on a right click itself; a left click never opens it.
    m_statusItem.setContextMenu(m_statusMenu.get());
    m_statusItem.show();
    log(QStringLiteral("status item ready"));
}

void MenuBarController::styleMenu()
{
    if (m_menuStyled)
        return;
    m_menuStyled = true;
    // The program's own dark menu, as the card's menus: the tray host would show Qt's stock light one.
    MenuStyle::apply(*m_statusMenu);
}

void MenuBarController::handleStatusItemPress(QSystemTrayIcon::ActivationReason reason, Qt::KeyboardModifiers modifiers)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        if (modifiers & Qt::ControlModifier)
            m_statusMenu->popup(QCursor::pos());
        else if (m_callbacks.onToggleOverlay)
            m_callbacks.onToggleOverlay();
        return;
    case QSystemTrayIcon::Context:
    case QSystemTrayIcon::DoubleClick:
    case QSystemTrayIcon::MiddleClick:
    case QSystemTrayIcon::Unknown:
        return;
    }
}

void MenuBarController::showShortcut()
{
    m_showTallowMarkItem->setShortcut(m_globalShortcutService.shortcut().keySequence());
}

void MenuBarController::log(const QString &message, std::optional<TallowMarkDiagnosticsLevel> level) const
{
    TallowMarkDiagnostics::log(message, QStringLiteral("[TallowMarkMenuBar]"), m_logger, level);
}

} // namespace tallowmark

#include "moc_MenuBarController.cpp"
