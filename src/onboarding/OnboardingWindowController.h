#pragma once

#include "onboarding/OnboardingFlow.h"
#include "onboarding/OnboardingFlowController.h"
#include "onboarding/OnboardingText.h"
#include "settings/SettingsSection.h"
#include "store/TallowMarkDiagnostics.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace tallowmark {

class OnboardingView;
class UserDefaults;
class Workspace;

// Owns the onboarding window: a normal window whose whole content is the first-run flow. Nothing
// is built until the first show. The user's place in the flow lasts as long as the controller, so
// showing the window again (from the settings, or a trigger while it is up) brings it forward
// where the user left it; only a show after a finished flow starts from the welcome page. The
// window closes before the coordinator is asked for the quick card or the dashboard, so that its
// trigger gate lets that request through. Main thread only.
class OnboardingWindowController final : public QObject {
    Q_OBJECT

public:
    struct Callbacks {
        // Open the settings window at a page.
        std::function<void(std::optional<SettingsSection>)> onOpenSettings;
        // Called after the window closed at the end of the flow toward the quick card.
        std::function<void()> onFinishOnboarding;
        // Called after the window closed at the end of the flow toward the dashboard.
        std::function<void()> onOpenDashboard;
        // The window, once, when it is built at the first show.
        std::function<void(QWidget &window)> onWindowBuilt;
        // Asks before website notes turn on the session's accessibility switch and hands the answer
        // on; a sheet over the onboarding window when unset.
        std::function<void(const QString &question, const QString &explanation, std::function<void(bool)> answered)>
            confirm;
    };

    static constexpr const char *windowTitle = QT_TRANSLATE_NOOP("Onboarding", "TallowMark Onboarding");
    static constexpr const char *windowIdentifier = "TallowMarkOnboardingWindow";

    // workspace finds the sample apps' icons; settings keep the window's size.
    OnboardingWindowController(OnboardingFlowController::Services services, Workspace &workspace,
                               UserDefaults &settings, Callbacks callbacks, QObject *parent = nullptr);
    ~OnboardingWindowController() override;

    // source: "launch", "settings" or a trigger source's raw name.
    void show(const QString &source);
    bool isVisible() const;
    // The step on screen; nothing while the window is not shown.
    std::optional<OnboardingFlowStep> currentStep() const;
    // The trigger gate: while the window is visible and not on the ready step, triggers only
    // bring it forward.
    bool isShowingReadyStep() const { return currentStep() == OnboardingFlowStep::ready; }

    // Null until the first show.
    QWidget *window() const { return m_window.get(); }
    OnboardingView *view() const { return m_view; }
    OnboardingFlowController *flowController() const { return m_flow.get(); }
    bool hasPendingFinish() const { return m_pendingFinish.has_value(); }
    // The sentence above the welcome page when the settings file could not be read and the
    // onboarding starts again for that reason, with where the old file is kept.
    static std::optional<QString> settingsResetNotice(const UserDefaults &settings);
    // 240 ms in production; tests shorten it.
    void setFinishDelay(std::chrono::milliseconds delay) { m_finishTimer.setInterval(int(delay.count())); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    OnboardingViewState viewState() const;
    void centreWindow();
    void scheduleFinish(OnboardingDestination destination);
    void deliverFinish();
    void log(const QString &message, TallowMarkDiagnosticsLevel level = TallowMarkDiagnosticsLevel::verbose) const;

    OnboardingFlowController::Services m_services;
    Workspace &m_workspace;
    UserDefaults &m_settings;
    Callbacks m_callbacks;
    std::unique_ptr<OnboardingFlowController> m_flow;
    std::unique_ptr<QWidget> m_window;
    OnboardingView *m_view = nullptr;
    // The finish outlives the pages: a page rebuilt or gone during the wait changes nothing.
    std::optional<OnboardingDestination> m_pendingFinish;
    QTimer m_finishTimer;
    QTimer m_frameSave;
    bool m_finished = false;
    bool m_centreWhenFramed = false;
    Logger m_logger{QStringLiteral("Onboarding")};
};

} // namespace tallowmark
