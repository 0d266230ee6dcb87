#pragma once

#include "onboarding/CompactPermissionRow.h"
#include "onboarding/OnboardingFlow.h"
#include "overlay/HotCorner.h"

#include <QString>
#include <QWidget>

class QAbstractButton;
class QVBoxLayout;

#include <array>
#include <functional>
#include <optional>

namespace tallowmark {

class OnboardingPrimaryButton;
class OnboardingStepView;

// Everything the onboarding pages show that can change while one is on screen.
struct OnboardingViewState {
    OnboardingFlowStep step = OnboardingFlowStep::welcome;
    // Accessibility, website notes, launch at login.
    std::array<CompactPermissionRow::Props, 3> permissionRows{};
    bool hotCornerEnabled = true;
    // "Off" or the corner's name.
    QString hotCornerText;
    QString shortcutText;
    bool isFinishing = false;
    OnboardingDestination finishDestination = OnboardingDestination::quickCard;
    // Shown once, above the welcome page: why the onboarding starts again (settings that could not
    // be read) and where the old file was kept.
    std::optional<QString> notice;

    bool operator==(const OnboardingViewState &) const = default;
};

// What the pages' buttons, switches and menus ask for.
struct OnboardingPageActions {
    std::function<void()> onBack;
    std::function<void()> onContinue;
    // Marks the three permissions skipped, then moves on.
    std::function<void()> onSkipSetup;
    std::function<void(OnboardingPermission)> onPermissionAction;
    std::function<void(bool)> onHotCornerEnabled;
    std::function<void(HotCorner)> onHotCornerCorner;
    std::function<void()> onOpenTriggerSettings;
    std::function<void(OnboardingDestination)> onFinish;
};

// One page of the onboarding window: its step's frame filled with the step's content and buttons.
class OnboardingPage : public QWidget {
    Q_OBJECT

public:
    OnboardingFlowStep step() const { return m_step; }
    OnboardingStepView *stepView() const { return m_stepView; }

    // Shows the live values; the page's widgets are updated in place.
    virtual void apply(const OnboardingViewState &state);

protected:
    OnboardingPage(OnboardingFlowStep step, QWidget *parent);
    // Frames the content and footer; called once by the page's constructor.
    void setFrame(const QString &title, const QString &subtitle, QWidget *content, QWidget *footer,
                  const OnboardingPageActions &actions, bool contentReachesEdges = false);

    // A column for the page's content, at the top of the space it is given; its widget is the
    // column's parentWidget().
    QVBoxLayout *contentColumn(double spacing = 0);
    // The widgets side by side, vertically centred, in a widget of their own.
    static QWidget *sideBySide(std::initializer_list<QWidget *> widgets, double spacing);
    // Calls the action, when there is one, on each press.
    static void onPress(QAbstractButton *button, std::function<void()> action);
    static OnboardingPrimaryButton *continueButton(const OnboardingPageActions &actions);

private:
    OnboardingFlowStep m_step;
    OnboardingStepView *m_stepView = nullptr;
};

} // namespace tallowmark
