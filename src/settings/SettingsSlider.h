#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace tallowmark {

// A plain slider over a range with a step. It shows the value it is given, also one off its steps;
// a click or drag reports the stepped value under the pointer, and the arrow keys one step more or
// less. Disabled, it ignores input and is drawn faint.
class SettingsSlider final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        double value = 0;
        double minimum = 0;
        double maximum = 1;
        double step = 1;
        bool enabled = true;
        // The value as the page shows it, with its unit ("250 ms"): what a move is said as.
        QString valueText;

        bool operator==(const Props &) const = default;
    };

    struct Callbacks {
        std::function<void(double)> onChange;
    };

    SettingsSlider(Props props, Callbacks callbacks, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }
    // A value a screen reader sets: reported as a drag to it would be.
    void setValueFromReader(double value);

    // The value of the step nearest to the value, inside the range.
    static double stepped(double value, double minimum, double maximum, double step);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    double trackLeft() const;
    double trackWidth() const;
    double valueAt(double x) const;
    void report(double value);

    Props m_props;
    Callbacks m_callbacks;
    bool m_dragging = false;
};

} // namespace tallowmark
