#pragma once

#include "settings/SettingsStatusTone.h"
#include "views/CapsuleButton.h"

namespace tallowmark {

// A state word on a capsule coloured by its tone: green for on, orange for needs the user,
// grey otherwise.
class SettingsStatusBadge final : public CapsuleButton {
    Q_OBJECT

public:
    struct Props {
        QString text;
        SettingsStatusTone tone = SettingsStatusTone::neutral;

        bool operator==(const Props &) const = default;
    };

    explicit SettingsStatusBadge(Props props, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &badgeProps() const { return m_badgeProps; }

    static CapsuleButton::Props capsule(const Props &props);

private:
    Props m_badgeProps;
};

} // namespace tallowmark
