#include "overlay/TallowMarkMediaPreviewPanel.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWindow>

namespace tallowmark {

TallowMarkMediaPreviewPanel::TallowMarkMediaPreviewPanel(PanelWindowSystem &windowSystem,
                                                         MediaPreviewPanelCallbacks callbacks, QWidget *parent)
    : FloatingPanel(windowSystem, QCoreApplication::translate("QuickCard", "Media Preview"), parent)
    , m_onDidResignKey(std::move(callbacks.onDidResignKey))
{
    onEscapePressed = std::move(callbacks.onEscapePressed);
}

void TallowMarkMediaPreviewPanel::didResignKey()
{
    if (m_onDidResignKey)
        m_onDidResignKey();
}

// A press that no child took lies on the background: the window manager moves the panel.
void TallowMarkMediaPreviewPanel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && windowHandle() && windowHandle()->startSystemMove()) {
        event->accept();
        return;
    }
    FloatingPanel::mousePressEvent(event);
}

} // namespace tallowmark

#include "moc_TallowMarkMediaPreviewPanel.cpp"
