#include "onboarding/OnboardingWindowController.h"

#include "onboarding/OnboardingText.h"
#include "onboarding/OnboardingView.h"
#include "onboarding/OnboardingWindowFrame.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsPages.h"
#include "store/TallowMarkDiagnostics.h"
#include "views/KeyboardNavigation.h"
#include "views/OnboardingTheme.h"
#include "views/WindowSurface.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace tallowmark {

namespace {

// Moving or resizing writes the frame once the hand stops.
constexpr int frameSaveDelayMs = 500;

} // namespace

OnboardingWindowController::OnboardingWindowController(OnboardingFlowController::Services services,
                                                       Workspace &workspace, UserDefaults &settings,
                                                       Callbacks callbacks, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_workspace(workspace)
    , m_settings(settings)
    , m_callbacks(std::move(callbacks))
{
    m_finishTimer.setSingleShot(true);
    m_finishTimer.setInterval(Theme::OnboardingWindow::finishDelayMs);
    connect(&m_finishTimer, &QTimer::timeout, this, &OnboardingWindowController::deliverFinish);
    m_frameSave.setSingleShot(true);
    m_frameSave.setInterval(frameSaveDelayMs);
    connect(&m_frameSave, &QTimer::timeout, this, [this] {
        OnboardingWindowFrame::store(m_settings, m_window->geometry());
    });
}

OnboardingWindowController::~OnboardingWindowController()
{
    m_finishTimer.stop();
    if (m_window) {
        m_window->removeEventFilter(this);
        if (m_frameSave.isActive())
            OnboardingWindowFrame::store(m_settings, m_window->geometry());
    }
    m_frameSave.stop();
    m_window.reset();
    m_flow.reset();
}

void OnboardingWindowController::build()
{
    m_flow = std::make_unique<OnboardingFlowController>(m_services);
    m_flow->onOpenSettings = [this](std::optional<SettingsSection> section) {
        if (m_callbacks.onOpenSettings)
            m_callbacks.onOpenSettings(section);
    };
    m_flow->onFinishRequested = [this](OnboardingDestination destination) { scheduleFinish(destination); };
    m_flow->confirm = m_callbacks.confirm;
    if (!m_flow->confirm) {
        m_flow->confirm = [this](const QString &question, const QString &explanation, std::function<void(bool)> answered) {
            SettingsPages::askToTurnOn(m_window.get(), question, explanation, std::move(answered));
        };
    }

    KeyboardNavigation::install();
    m_window = std::make_unique<QWidget>(nullptr, Qt::Window);
    m_window->setWindowTitle(OnboardingText::tr(windowTitle));
    m_window->setObjectName(QString::fromLatin1(windowIdentifier));
    m_window->setMinimumSize(OnboardingWindowFrame::minimumSize);
    // The backdrop lets the desktop show through while a compositor runs, and is opaque otherwise.
    WindowSurface::prepare(*m_window);
    const QScreen *screen = QGuiApplication::primaryScreen();
    m_window->resize(
        OnboardingWindowFrame::openingSize(m_settings, screen ? screen->availableGeometry().size() : QSize()));
    auto *layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new OnboardingView(m_workspace, viewState(), m_flow->pageActions(), m_window.get());
    layout->addWidget(m_view);
    m_window->installEventFilter(this);

    connect(m_flow.get(), &OnboardingFlowController::changed, this, [this] { m_view->apply(viewState()); });
    if (m_callbacks.onWindowBuilt)
        m_callbacks.onWindowBuilt(*m_window);
    // The permissions may have been granted in another program meanwhile.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && isVisible())
            m_flow->refreshPermissions();
    });
}

OnboardingViewState OnboardingWindowController::viewState() const
{
    OnboardingViewState state = m_flow->viewState();
    state.notice = settingsResetNotice(m_settings);
    return state;
}

std::optional<QString> OnboardingWindowController::settingsResetNotice(const UserDefaults &settings)
{
    const std::optional<QString> keptAt = settings.unreadableFileKeptAt();
    if (!keptAt)
        return std::nullopt;
    return OnboardingText::tr("TallowMark couldn’t read its settings file, so it started again with its defaults. "
                              "The old file is kept at %1.")
        .arg(*keptAt);
}

void OnboardingWindowController::show(const QString &source)
{
    log(QStringLiteral("onboarding shown; source=") + source);
    if (!m_window)
        build();
    // A warning: the user's settings were lost, whether or not developer mode was among them.
    if (const std::optional<QString> keptAt = m_settings.unreadableFileKeptAt())
        TallowMarkDiagnostics::log(QStringLiteral("unreadable settings announced; kept at ") + *keptAt,
                                   QStringLiteral("[TallowMarkOnboarding]"), m_logger, TallowMarkDiagnosticsLevel::warning);
    // The place is kept; a finished flow starts again from the welcome page.
    if (m_finished && !m_pendingFinish) {
        m_finished = false;
        m_flow->restart();
    }
    m_window->resize(OnboardingWindowFrame::grownSize(m_window->size()));
    centreWindow();
    // The window manager's frame is known only once the window is on screen: centre it again then.
    m_centreWhenFramed = !m_window->isVisible();
    if (m_window->isMinimized())
        m_window->showNormal();
    else
        m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void OnboardingWindowController::centreWindow()
{
    QScreen *screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = m_window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    m_window->move(frame.topLeft());
}

bool OnboardingWindowController::isVisible() const
{
    return m_window && m_window->isVisible();
}

std::optional<OnboardingFlowStep> OnboardingWindowController::currentStep() const
{
    if (!isVisible())
        return std::nullopt;
    return m_flow->flow().step();
}

bool OnboardingWindowController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window.get())
        return false;
    switch (event->type()) {
    case QEvent::Show:
        m_flow->appeared();
        break;
    case QEvent::Hide:
        m_flow->disappeared();
        OnboardingWindowFrame::store(m_settings, m_window->geometry());
        // A finish cut short still ends in its callback.
        if (m_pendingFinish)
            deliverFinish();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (m_centreWhenFramed && m_window->frameGeometry() != m_window->geometry()) {
            m_centreWhenFramed = false;
            centreWindow();
        }
        if (m_window->isVisible())
            m_frameSave.start();
        break;
    default:
        break;
    }
    return false;
}

void OnboardingWindowController::scheduleFinish(OnboardingDestination destination)
{
    m_pendingFinish = destination;
    m_finishTimer.start();
}

void OnboardingWindowController::deliverFinish()
{
    if (!m_pendingFinish)
        return;
    const OnboardingDestination destination = *m_pendingFinish;
    m_pendingFinish.reset();
    m_finishTimer.stop();
    m_finished = true;
    // Closed first, so the coordinator's trigger gate lets the request through.
    if (m_window)
        m_window->close();
    const std::function<void()> &callback =
        destination == OnboardingDestination::dashboard ? m_callbacks.onOpenDashboard : m_callbacks.onFinishOnboarding;
    if (callback)
        callback();
}

void OnboardingWindowController::log(const QString &message, TallowMarkDiagnosticsLevel level) const
{
    TallowMarkDiagnostics::log(message, QStringLiteral("[TallowMarkOnboarding]"), m_logger, level);
}

} // namespace tallowmark

#include "moc_OnboardingWindowController.cpp"
