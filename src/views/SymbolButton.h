#pragma once

#include "views/Tint.h"

#include <QAbstractButton>

#include <functional>
#include <optional>

namespace tallowmark {

// A plain button that is one tinted symbol, optionally on a filled and outlined circle; it dims
// while held down. The search field's clear button and the preview's round close button.
class SymbolButton final : public QAbstractButton {
    Q_OBJECT

public:
    struct Props {
        QString symbolName;
        // The symbol's font size; it is drawn in a square of Theme::symbolSide of it.
        double symbolSize = 12;
        Tint color;
        // The button's side; the symbol's square when 0.
        double side = 0;
        std::optional<Tint> circleFill;
        std::optional<Tint> circleStroke;

        bool operator==(const Props &) const = default;
    };
    struct Callbacks {
        std::function<void()> action;
    };

    SymbolButton(Props props, Callbacks callbacks, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Props m_props;
    Callbacks m_callbacks;
};

} // namespace tallowmark
