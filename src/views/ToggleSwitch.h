#pragma once

#include <QAbstractButton>

#include <functional>

class QVariantAnimation;

namespace tallowmark {

// An on/off switch. It shows the state it is given and reports a click as the wish for the other
// state; it never turns itself, so a refused change leaves it where its owner puts it.
class ToggleSwitch final : public QAbstractButton {
    Q_OBJECT

public:
    struct Props {
        bool isOn = false;
        bool enabled = true;

        bool operator==(const Props &) const = default;
    };

    struct Callbacks {
        std::function<void(bool)> onToggle;
    };

    explicit ToggleSwitch(Props props, Callbacks callbacks = {}, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }
    // 0 with the knob at the off end, 1 at the on end; between while it moves.
    double knobPosition() const { return m_knobPosition; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Props m_props;
    Callbacks m_callbacks;
    double m_knobPosition = 0;
    QVariantAnimation *m_animation;
};

} // namespace tallowmark
