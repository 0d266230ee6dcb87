#pragma once

#include "views/ContextIconView.h"
#include "views/TextBlock.h"
#include "views/Tint.h"

#include <QAbstractButton>
#include <QFont>

#include <functional>
#include <optional>

namespace tallowmark {

// Text on a capsule, optionally followed by a context icon: the card's pill buttons ("Show all",
// the switch button), the shortcut labels and buttons and the hint chip. As a label it lets clicks
// through; as a button the whole capsule is the click target.
class CapsuleButton : public QAbstractButton {
    Q_OBJECT

public:
    struct Style {
        double fontSize = 10;
        QFont::Weight weight = QFont::DemiBold;
        Tint text;
        Tint fill;
        std::optional<Tint> stroke;
        double paddingX = 8;
        double paddingY = 4;

        bool operator==(const Style &) const = default;
    };

    struct Props {
        QString text;
        Style style;
        std::optional<ContextIconView::Props> trailingIcon;
        double iconSpacing = 0;
        QString helpText;
        bool interactive = true;
        bool enabled = true;

        bool operator==(const Props &) const = default;
    };

    struct Callbacks {
        std::function<void()> onClick;
    };

    explicit CapsuleButton(Props props, Callbacks callbacks = {}, QWidget *parent = nullptr);

    void apply(Props props);
    void setCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }
    const Props &props() const { return m_props; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    Props m_props;
    Callbacks m_callbacks;
    KeptLine m_text;
};

} // namespace tallowmark
