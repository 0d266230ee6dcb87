#include "app/ApplicationMenu.h"

#include <QCoreApplication>
#include <QWidget>

namespace tallowmark {

ApplicationMenu::ApplicationMenu(Callbacks callbacks, QObject *parent)
    : QObject(parent)
    , m_callbacks(std::move(callbacks))
    , m_about(QCoreApplication::translate("TrayMenu", "About TallowMark"))
    , m_settings(QCoreApplication::translate("TrayMenu", "Settings"))
    , m_quit(QCoreApplication::translate("TrayMenu", "Quit TallowMark"))
{
    m_settings.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    m_quit.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    configure(m_about, m_callbacks.onShowAbout);
    configure(m_settings, m_callbacks.onShowSettings);
    configure(m_quit, m_callbacks.onQuit);
}

void ApplicationMenu::configure(QAction &action, const std::function<void()> &callback)
{
    action.setShortcutContext(Qt::WindowShortcut);
    connect(&action, &QAction::triggered, this, [callback] {
        if (callback)
            callback();
    });
}

void ApplicationMenu::attachTo(QWidget &widget)
{
    widget.addActions({&m_about, &m_settings, &m_quit});
}

} // namespace tallowmark

#include "moc_ApplicationMenu.cpp"
