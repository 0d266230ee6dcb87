#pragma once

#include "capture/ContextLayerOption.h"
#include "views/ContextLayerPopover.h"
#include "views/TextBlock.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace tallowmark {

// The kind pill of a card header ("App", "Project", "Website" or "Global"). When the context has
// more than one layer it is a button with a down chevron that opens the layer popover; picking a
// layer closes the popover and reports the layer. The compact form is the quick card's.
class ContextLayerPill final : public QAbstractButton {
    Q_OBJECT

public:
    struct Props {
        QString pillText;
        bool isClickable = false;
        QList<ContextLayerOption> contextLayerOptions;
        bool compact = false;

        bool operator==(const Props &) const = default;
    };
    struct Callbacks {
        std::function<void(const ContextLayerOption &)> onSwitchToLayer;
    };

    ContextLayerPill(Props props, Callbacks callbacks, QWidget *parent = nullptr);
    ~ContextLayerPill() override;

    void apply(Props props);
    void setCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }
    const Props &props() const { return m_props; }

    bool isShowingPopover() const { return m_popover != nullptr; }
    ContextLayerPopover *popover() const { return m_popover; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void openPopover();
    void closePopover();

    Props m_props;
    Callbacks m_callbacks;
    QPointer<ContextLayerPopover> m_popover;
    KeptLine m_text;
    // The size measured for a text, kept while the text and the look stay (the paint asks for it too).
    struct Measured {
        QString text;
        QFont font;
        bool compact = false;
        bool clickable = false;
        QSize size;
    };
    mutable std::optional<Measured> m_measured;
};

// The icon-only button beside the compact pill that switches to the other layer in one click.
class ContextLayerAlternateIconButton final : public QAbstractButton {
    Q_OBJECT

public:
    struct Callbacks {
        std::function<void(const ContextLayerOption &)> onSwitch;
    };

    ContextLayerAlternateIconButton(ContextLayerOption layer, Callbacks callbacks, QWidget *parent = nullptr);

    void apply(ContextLayerOption layer);
    void setCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }
    const ContextLayerOption &layer() const { return m_layer; }
    bool isHovering() const { return m_hovering; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setHovering(bool hovering);

    ContextLayerOption m_layer;
    Callbacks m_callbacks;
    bool m_hovering = false;
    double m_hoverProgress = 0; // 0 at rest, 1 hovered; animated between
    QVariantAnimation *m_animation;
};

} // namespace tallowmark
