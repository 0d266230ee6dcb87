#pragma once

#include "views/Theme.h"

#include <QWidget>

namespace tallowmark {

// The stand-in for the desktop's visual-effect view: a material's fixed fill, translucent over the
// desktop while a compositor runs (behind-window blending) and opaque otherwise. The state (active,
// inactive, following the window) changes nothing here: the look never depends on the key window.
class DashboardVisualEffectView : public QWidget {
    Q_OBJECT

public:
    enum class Blending { behindWindow, withinWindow };
    enum class State { followsWindow, active, inactive };

    struct Props {
        Material material = Material::windowBackground;
        Blending blendingMode = Blending::behindWindow;
        State state = State::active;

        bool operator==(const Props &) const = default;
    };

    explicit DashboardVisualEffectView(Props props, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }
    // The fill drawn now.
    Tint fill() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Props m_props;
};

// The whole-window backdrop of the dashboard, settings and onboarding windows: the window material
// darkened by a black veil. It is meant as the window's central widget, with the content inside it.
class DashboardBackdropView final : public DashboardVisualEffectView {
    Q_OBJECT

public:
    explicit DashboardBackdropView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The background of a card on those windows: a rounded rectangle of a material with a tint over it,
// no stroke and no shadow. Content goes inside it.
class DashboardGlassBackground final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        Tint tint = clearTint;
        double cornerRadius = 16;
        Material material = Material::ultraThin;

        bool operator==(const Props &) const = default;
    };

    explicit DashboardGlassBackground(Props props, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Props m_props;
};

} // namespace tallowmark
