#pragma once

#include "overlay/PanelSurface.h"
#include "platform/PanelWindowSystem.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QTimer;
class QVariantAnimation;

namespace tallowmark {

// A frameless floating top-level window that the window manager still manages (so it can take
// typing): a Qt::Tool window kept above, on every desktop, without a taskbar entry. It hosts one
// content widget and turns Escape into a callback. Main thread only.
class FloatingPanel : public QWidget, public PanelSurface {
    Q_OBJECT

public:
    FloatingPanel(PanelWindowSystem &windowSystem, QString defaultTitle, QWidget *parent = nullptr);
    ~FloatingPanel() override;

    // An empty title stores the panel's own name.
    QString title() const { return windowTitle(); }
    void setTitle(const QString &title);

    std::function<void()> onEscapePressed;

    // How long the panel waits for the window manager's answer to a keyboard request.
    static constexpr std::chrono::milliseconds keyStatusWait{250};
    // How long a panel that is being shown stays clear at most, should its first frame not come.
    static constexpr std::chrono::milliseconds firstFrameWait{400};
    void setFirstFrameWait(std::chrono::milliseconds wait);
    // The panel has been shown and stays clear until its first frame is painted.
    bool awaitsFirstFrame() const { return m_awaitingFirstFrame; }
    QWidget *content() const { return m_content; }

    // PanelSurface
    bool isShown() const override { return isVisible(); }
    bool isKey() const override { return isActiveWindow(); }
    QRect frame() const override { return geometry(); }
    void setFrame(const QRect &frame) override;
    void animateFrame(const QRect &frame, std::chrono::milliseconds duration) override;
    PanelLevel level() const override { return m_level; }
    void setLevel(PanelLevel level) override;
    void orderFrontRegardless() override;
    void makeKeyAndOrderFront(quint32 userTime, std::function<void(bool isKey)> keyStatusKnown = {}) override;
    void orderOut() override;
    void layoutContent() override;
    void setContent(QWidget *content) override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    PanelWindowSystem &windowSystem() const { return m_windowSystem; }
    // A key press reached the window, before any child widget sees it; true when it was handled.
    virtual bool windowKeyPress(const QKeyEvent &) { return false; }
    // The panel lost the keyboard, after Qt's own handling.
    virtual void didResignKey() {}

private:
    void settleKeyStatus();
    void syncActiveWindow();
    void revealFirstFrame();

    PanelWindowSystem &m_windowSystem;
    QString m_defaultTitle;
    QPointer<QWidget> m_content;
    PanelLevel m_level = PanelLevel::floating;
    QVariantAnimation *m_frameAnimation = nullptr;
    QTimer *m_keyStatusTimer = nullptr;
    QTimer *m_firstFrameTimer = nullptr;
    bool m_awaitingFirstFrame = false;
    bool m_firstFrameRepaintAsked = false;
    bool m_exposedWhileAwaiting = false;
    // The call queued at the exposure has not run yet: it reveals the panel if the whole of it was
    // painted (and shown) by then.
    bool m_exposureCheckQueued = false;
    // Counts the showings, so that what one showing queued does not act on the next.
    quint64 m_showingTurn = 0;
    std::function<void(bool)> m_pendingKeyStatus;
};

} // namespace tallowmark
