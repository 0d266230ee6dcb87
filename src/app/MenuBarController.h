#pragma once

#include "platform/Logger.h"
#include "store/TallowMarkDiagnostics.h"

#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;

namespace tallowmark {

class GlobalShortcutService;

// The program's one presence on the panel: a tray icon whose left click toggles the quick card and
// whose right click (or Ctrl+left click) opens a small menu. The first menu command shows the
// current global shortcut and follows every change of it. Knows nothing else of the program: each
// command leaves through one callback. Without a tray on the desktop it logs that once and waits;
// the icon docks when a tray starts.
class MenuBarController final : public QObject {
    Q_OBJECT

public:
    struct Callbacks {
        std::function<void()> onShowTallowMark;
        std::function<void()> onToggleOverlay;
        std::function<void()> onShowDashboard;
        std::function<void()> onShowSettings;
        std::function<void()> onQuit;
        // When set, "About TallowMark" follows "Settings": X11 has no application menu to hold it.
        std::function<void()> onShowAbout;
    };

    MenuBarController(GlobalShortcutService &globalShortcutService, Callbacks callbacks, QObject *parent = nullptr);
    ~MenuBarController() override;

    // A click on the icon, with the keyboard modifiers held at that moment.
    void handleStatusItemPress(QSystemTrayIcon::ActivationReason reason, Qt::KeyboardModifiers modifiers);

    // Gives the menu the program's look; done once, after the icon is shown and before the menu
    // first opens.
    void styleMenu();

    // A notice beside the icon, from the desktop's notification service where it has one; a click
    // on it calls onClicked.
    void showNotice(const QString &title, const QString &text, std::function<void()> onClicked);

    QSystemTrayIcon &statusItem() { return m_statusItem; }
    QMenu &statusMenu() { return *m_statusMenu; }
    QAction &showTallowMarkItem() { return *m_showTallowMarkItem; }

    // The glyph for the panel in a light tone with a dark rim, readable on light and dark panels;
    // the letter T when the glyph cannot be drawn.
    static QIcon statusItemIcon(bool *usedFallback = nullptr);
    // The same icon, drawn when a size of it is first asked for (by the tray as it paints the docked
    // icon), so that the drawing follows the dock; onDrawn then learns whether the letter stood in.
    static QIcon deferredStatusItemIcon(std::function<void(bool usedFallback)> onDrawn = {});

private:
    void configureStatusItem();
    void showShortcut();
    void log(const QString &message, std::optional<TallowMarkDiagnosticsLevel> level = std::nullopt) const;

    GlobalShortcutService &m_globalShortcutService;
    Callbacks m_callbacks;
    Logger m_logger{QStringLiteral("MenuBar")};
    QSystemTrayIcon m_statusItem;
    std::unique_ptr<QMenu> m_statusMenu;
    QAction *m_showTallowMarkItem = nullptr;
    bool m_menuStyled = false;
    std::function<void()> m_onNoticeClicked;
};

} // namespace tallowmark
