#pragma once

#include <QAction>
#include <QObject>

#include <functional>

class QWidget;

namespace tallowmark {

// The application's own commands: About, Settings (Ctrl+,) and Quit (Ctrl+Q). X11 has no global
// menu bar, so their keys work inside every window they are attached to, and the tray menu offers
// the same commands. The editing commands (undo, redo, cut, copy, paste, select all) are those of
// Qt's text fields themselves.
class ApplicationMenu final : public QObject {
    Q_OBJECT

public:
    struct Callbacks {
        std::function<void()> onShowAbout;
        std::function<void()> onShowSettings;
        std::function<void()> onQuit;
    };

    explicit ApplicationMenu(Callbacks callbacks, QObject *parent = nullptr);

    // The commands' keys then work while the widget's window is the active one.
    void attachTo(QWidget &widget);

    QAction &aboutAction() { return m_about; }
    QAction &settingsAction() { return m_settings; }
    QAction &quitAction() { return m_quit; }

private:
    void configure(QAction &action, const std::function<void()> &callback);

    Callbacks m_callbacks;
    QAction m_about;
    QAction m_settings;
    QAction m_quit;
};

} // namespace tallowmark
