#pragma once

#include "core/ResolvedContext.h"
#include "views/CapsuleButton.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace tallowmark {

class TextLabel;

// The line that says which context new items go to and, when the user has moved on to another app,
// website or project, offers a pill that switches the card to that live context.
class OverlaySavingContextView final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        QString title;
        std::optional<ResolvedContext> switchContext;
        bool canSwitchToCurrentContext = false;
        bool compactSwitchButton = true;

        bool operator==(const Props &) const = default;
    };
    struct Callbacks {
        std::function<void()> onSwitchToCurrentContext;
    };

    OverlaySavingContextView(Props props, Callbacks callbacks, QWidget *parent = nullptr);

    void apply(Props props);
    void setCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }
    const Props &props() const { return m_props; }

    // The icon the compact switch button shows: the context's own, else (not for a website) its
    // app's, else none (the icon view draws its fallback).
    static std::optional<QImage> switchContextIcon(const std::optional<ResolvedContext> &context);

    TextLabel *titleLabel() const { return m_title; }
    CapsuleButton *switchButton() const { return m_switch; }

private:
    void refresh();

    Props m_props;
    Callbacks m_callbacks;
    TextLabel *m_title;
    CapsuleButton *m_switch;
};

// A small capsule caption with a keyboard hint.
class OverlayShortcutLabel final : public CapsuleButton {
    Q_OBJECT

public:
    struct Props {
        QString text;
    };

    explicit OverlayShortcutLabel(Props props, QWidget *parent = nullptr);
    void apply(Props props);

    static CapsuleButton::Props capsule(const Props &props);
};

// A keyboard hint that is a button; dimmed and inert while disabled.
class OverlayShortcutButton final : public CapsuleButton {
    Q_OBJECT

public:
    struct Props {
        QString text;
        bool enabled = true;
    };
    struct Callbacks {
        std::function<void()> action;
    };

    OverlayShortcutButton(Props props, Callbacks callbacks, QWidget *parent = nullptr);
    void apply(Props props);

    static CapsuleButton::Props capsule(const Props &props);
};

// A small, faint capsule label (the onboarding window's sample card).
class QuickHintChip final : public CapsuleButton {
    Q_OBJECT

public:
    struct Props {
        QString text;
    };

    explicit QuickHintChip(Props props, QWidget *parent = nullptr);
    void apply(Props props);

    static CapsuleButton::Props capsule(const Props &props);
};

// The rounded panel that groups a section's content: children stacked with even spacing.
class OverlaySurfaceCard final : public QWidget {
    Q_OBJECT

public:
    explicit OverlaySurfaceCard(QWidget *parent = nullptr);

    // Adds the widget below the ones already there.
    void addContent(QWidget *content);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace tallowmark
