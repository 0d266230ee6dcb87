#pragma once

#include "views/Tint.h"

#include <QString>
#include <QWidget>

namespace tallowmark {

// A symbol centred on a faint circle: the badge in front of an onboarding row.
class OnboardingSymbolBadge final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        QString symbolName;
        double side = 32;
        Tint fill;
        double symbolFontSize = 13;
        Tint symbolColor;

        bool operator==(const Props &) const = default;
    };

    explicit OnboardingSymbolBadge(Props props, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Props m_props;
};

} // namespace tallowmark
