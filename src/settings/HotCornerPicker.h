#pragma once

#include "overlay/HotCorner.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

namespace tallowmark {

// Four buttons placed where their corners are on the screen; the selected one is light. Pressing
// one reports its corner. One stop for the keyboard, the arrows choosing the corner; a screen reader
// reads a group of four radio buttons. Disabled, it ignores input and is drawn faint.
class HotCornerPicker final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        HotCorner selection = HotCorner::bottomRight;
        bool isEnabled = true;

        bool operator==(const Props &) const = default;
    };

    struct Callbacks {
        std::function<void(HotCorner)> onSelect;
    };

    // Top row, then bottom row.
    static constexpr std::array<std::array<HotCorner, 2>, 2> rows{{{HotCorner::topLeft, HotCorner::topRight},
                                                                  {HotCorner::bottomLeft, HotCorner::bottomRight}}};

    HotCornerPicker(Props props, Callbacks callbacks, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }

    static QString label(HotCorner corner);
    // The button's rectangle inside the picker.
    static QRectF buttonRect(HotCorner corner);
    // The design's width, or wider where the language's longest corner name needs it.
    static double buttonWidth();
    std::optional<HotCorner> cornerAt(const QPointF &point) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Props m_props;
    Callbacks m_callbacks;
};

} // namespace tallowmark
