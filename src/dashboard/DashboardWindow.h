#pragma once

#include <QTimer>
#include <QWidget>

namespace tallowmark {

class UserDefaults;

// The dashboard's one top-level window: an ordinary window with a title and a taskbar entry, at
// least 1000 x 680, opening where the user last left it. Closing only hides it. It tells its owner
// when it comes on screen and when it goes, and asks for the search field on Ctrl+F.
class DashboardWindow final : public QWidget {
    Q_OBJECT

public:
    explicit DashboardWindow(UserDefaults &settings, QWidget *parent = nullptr);
    ~DashboardWindow() override;

    // The window's whole content; the window owns it.
    void setContent(QWidget *content);

    // Shows the window, brings it in front of other applications and gives it the keyboard.
    void present();

signals:
    void appeared();
    void disappeared();
    void searchRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void saveFrame();

    UserDefaults &m_settings;
    QTimer m_frameSave;
    bool m_framePlaced = false;
};

} // namespace tallowmark
