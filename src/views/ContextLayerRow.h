#pragma once

#include "capture/ContextLayerOption.h"

#include <QAbstractButton>

#include <functional>

namespace tallowmark {

// One layer in the layer popover: its icon, title and kind, and a blue check on the layer the card
// saves into. The whole padded row is the click target and lights up under the pointer.
class ContextLayerRow final : public QAbstractButton {
    Q_OBJECT

public:
    struct Callbacks {
        std::function<void()> onTap;
    };

    ContextLayerRow(ContextLayerOption option, Callbacks callbacks, QWidget *parent = nullptr);

    const ContextLayerOption &option() const { return m_option; }
    bool isHovering() const { return m_hovering; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    ContextLayerOption m_option;
    Callbacks m_callbacks;
    bool m_hovering = false;
};

} // namespace tallowmark
