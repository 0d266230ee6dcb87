#pragma once

#include "views/CapsuleButton.h"

#include <functional>

namespace tallowmark {

// One option of a small set of capsule choices. It shows the selection it is given; a click only
// reports the wish.
class SettingsChoiceButton final : public CapsuleButton {
    Q_OBJECT

public:
    struct Props {
        QString title;
        bool isSelected = false;

        bool operator==(const Props &) const = default;
    };

    struct Callbacks {
        std::function<void()> action;
    };

    SettingsChoiceButton(Props props, Callbacks callbacks, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &choiceProps() const { return m_choiceProps; }

    static CapsuleButton::Props capsule(const Props &props);

private:
    Props m_choiceProps;
};

} // namespace tallowmark
