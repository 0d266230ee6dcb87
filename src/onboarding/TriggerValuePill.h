#pragma once

#include "views/CapsuleButton.h"

namespace tallowmark {

// A trigger's value (a corner's name, a shortcut) on a light capsule. It lets clicks through unless
// it is given an action, as the label of the corner menu is.
class TriggerValuePill final : public CapsuleButton {
    Q_OBJECT

public:
    explicit TriggerValuePill(const QString &text, Callbacks callbacks = {}, QWidget *parent = nullptr);

    // A disabled pill lets nothing through to its action.
    void setValue(const QString &text, bool enabled = true);

    static CapsuleButton::Props capsule(const QString &text, bool interactive);

private:
    bool m_interactive;
};

} // namespace tallowmark
