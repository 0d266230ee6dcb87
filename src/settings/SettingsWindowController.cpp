#include "settings/SettingsWindowController.h"

#include "settings/SettingsPageBinding.h"
#include "settings/SettingsSectionRow.h"
#include "settings/SettingsService.h"
#include "settings/SettingsSidebar.h"
#include "settings/SettingsText.h"
#include "settings/SettingsView.h"
#include "views/KeyboardNavigation.h"
#include "views/SettingsTheme.h"
#include "views/WindowSurface.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWidget>

namespace tallowmark {

namespace Frame = Theme::SettingsFrame;

SettingsWindowController::SettingsWindowController(Services services, Callbacks callbacks, QObject *parent)
    : QObject(parent)
    , m_pages(services, [&callbacks] {
        if (!callbacks.onQuit)
            callbacks.onQuit = [] { QCoreApplication::quit(); };
        return std::move(callbacks);
    }())
    , m_settings(services.settings)
    , m_window(std::make_unique<QWidget>())
{
    QWidget &window = *m_window;
    window.setObjectName(windowIdentifier);
    window.setWindowRole(windowIdentifier);
    window.setWindowTitle(SettingsText::tr("TallowMark Settings"));
    window.setMinimumSize(Frame::minimumWidth, Frame::minimumHeight);
    window.resize(Frame::width, Frame::height);
    // The backdrop is translucent only where a compositor can show what lies behind it.
    WindowSurface::prepare(window);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), window.size());
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }

    m_view = new SettingsView({}, {[this](SettingsSection section) {
                                  if (shownSettingsSection(section) != shownSettingsSection(m_selectedSection))
                                      select(section);
                              }},
                              &window);
    auto *fill = new QVBoxLayout(&window);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_view);
    new SettingsPageBinding(m_view, {&m_settings}, [this] { refreshView(); });
    refreshView();

    KeyboardNavigation::install();
    auto *close = new QShortcut(QKeySequence::Close, &window);
    connect(close, &QShortcut::activated, &window, &QWidget::close);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            applicationBecameActive();
    });
}

SettingsWindowController::~SettingsWindowController() = default;

QWidget *SettingsWindowController::page() const
{
    return m_view->page();
}

void SettingsWindowController::show(std::optional<SettingsSection> section)
{
    const bool choosesPage = section || !m_window->isVisible();
    if (choosesPage)
        m_selectedSection = section.value_or(SettingsSection::general);
    m_settings.refreshLaunchAtLoginStatus();
    m_settings.refreshStorageSummary();
    refreshView();
    // A fresh page each time: a recording in progress ends, as when the page is left.
    showPage();
    // The keyboard starts on the page's own tab, the one shown, not on the first tab.
    if (choosesPage) {
        for (SettingsSectionRow *row : m_view->sidebar().rows()) {
            if (row->props().selected)
                row->setFocus(Qt::OtherFocusReason);
        }
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void SettingsWindowController::applicationBecameActive()
{
    if (m_window->isVisible() && shownSettingsSection(m_selectedSection) == SettingsSection::permissions)
        m_pages.refreshAccessibility();
}

void SettingsWindowController::select(SettingsSection section)
{
    m_selectedSection = section;
    refreshView();
    showPage();
}

void SettingsWindowController::showPage()
{
    m_view->setPage(m_pages.build(m_selectedSection));
}

void SettingsWindowController::refreshView()
{
    m_view->apply({m_selectedSection, m_settings.reduceTransparency(), m_settings.reduceMotion(), m_pages.surfaceStyle()});
}

} // namespace tallowmark

#include "moc_SettingsWindowController.cpp"
