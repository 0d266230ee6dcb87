#include "dashboard/DashboardWindow.h"

#include "dashboard/DashboardTr.h"
#include "dashboard/DashboardWindowFrame.h"
#include "platform/UserDefaults.h"
#include "views/KeyboardNavigation.h"
#include "views/ViewEnvironment.h"
#include "views/WindowSurface.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

namespace tallowmark {

namespace {

// Moving or resizing writes the frame once the hand stops.
constexpr int frameSaveDelayMs = 500;

QList<QRect> availableScreens()
{
    QList<QRect> screens;
    if (QScreen *primary = QGuiApplication::primaryScreen())
        screens.append(primary->availableGeometry());
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            screens.append(screen->availableGeometry());
    }
    return screens;
}

} // namespace

DashboardWindow::DashboardWindow(UserDefaults &settings, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_settings(settings)
{
    setWindowTitle(DashboardTr::tr("TallowMark Dashboard"));
    setObjectName(QString::fromLatin1(DashboardWindowFrame::settingsKey));
    setMinimumSize(DashboardWindowFrame::minimumSize);
    // The backdrop lets the desktop show through while a compositor runs, and is opaque otherwise.
    WindowSurface::prepare(*this);
    resize(DashboardWindowFrame::defaultSize);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_frameSave.setSingleShot(true);
    m_frameSave.setInterval(frameSaveDelayMs);
    connect(&m_frameSave, &QTimer::timeout, this, &DashboardWindow::saveFrame);

    KeyboardNavigation::install();
    auto *find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, &DashboardWindow::searchRequested);
}

DashboardWindow::~DashboardWindow()
{
    if (m_frameSave.isActive())
        saveFrame();
}

void DashboardWindow::setContent(QWidget *content)
{
    layout()->addWidget(content);
}

void DashboardWindow::present()
{
    if (!m_framePlaced) {
        setGeometry(DashboardWindowFrame::initialFrame(
            DashboardWindowFrame::decode(m_settings.object(QString::fromLatin1(DashboardWindowFrame::settingsKey))),
            availableScreens()));
        m_framePlaced = true;
    }
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void DashboardWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    emit appeared();
}

void DashboardWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    saveFrame();
    emit disappeared();
}

void DashboardWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (isVisible())
        m_frameSave.start();
}

void DashboardWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isVisible())
        m_frameSave.start();
}

void DashboardWindow::saveFrame()
{
    m_frameSave.stop();
    if (m_framePlaced && !isMinimized())
        m_settings.setString(QString::fromLatin1(DashboardWindowFrame::settingsKey),
                             DashboardWindowFrame::encode(geometry()));
}

} // namespace tallowmark

#include "moc_DashboardWindow.cpp"
