#pragma once

#include "onboarding/OnboardingFlow.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace tallowmark {

class OnboardingProgressDots;
class OnboardingSecondaryButton;
class TextLabel;

// The frame of every onboarding page: a header with an optional back button and the brand mark,
// a large title over a subtitle, the step's content, and a footer of progress dots and the step's
// buttons. It keeps no state and runs no animation of its own.
class OnboardingStepView final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        double windowControlsInset = OnboardingStepLayout::windowControlsInset;
        double contentHorizontalPadding = OnboardingStepLayout::contentHorizontalPadding;
        int stepNumber = 1;
        int stepCount = OnboardingStepLayout::stepCount;
        QString title;
        QString subtitle;
        double titleSize = 30;
        double titleMaxWidth = 460;
        double subtitleMaxWidth = 520;
        bool showsBackButton = false;
        // The content spans the page from edge to edge and keeps the column's side insets itself,
        // so that what it draws can run past them to the window's edge.
        bool contentReachesEdges = false;

        bool operator==(const Props &) const = default;

        // The frame values of a step of the flow.
        static Props forStep(OnboardingFlowStep step, QString title, QString subtitle);
    };

    struct Callbacks {
        // No back button without it.
        std::function<void()> onBack;
    };

    // Takes the content and the footer over as children.
    OnboardingStepView(Props props, Callbacks callbacks, QWidget *content, QWidget *footer, QWidget *parent = nullptr);

    // Only the texts follow: the step's frame values are fixed when the page is built.
    void setSubtitle(const QString &subtitle);
    const Props &props() const { return m_props; }

    // Null when no back button is drawn.
    OnboardingSecondaryButton *backButton() const { return m_back; }
    // The leading inset of the header row.
    int headerLeadingInset() const;

private:
    Props m_props;
    Callbacks m_callbacks;
    OnboardingSecondaryButton *m_back = nullptr;
    TextLabel *m_subtitle;
};

// The row of step dots: the current one larger and brighter.
class OnboardingProgressDots final : public QWidget {
    Q_OBJECT

public:
    OnboardingProgressDots(int stepNumber, int stepCount, QWidget *parent = nullptr);

    int stepNumber() const { return m_stepNumber; }
    int stepCount() const { return m_stepCount; }
    // The index of the large dot; none when the step number is outside 1 to stepCount.
    std::optional<int> currentIndex() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_stepNumber;
    int m_stepCount;
};

} // namespace tallowmark
