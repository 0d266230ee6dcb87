#pragma once

#include "capture/PermissionExplainerTone.h"
#include "views/Tint.h"

#include <QString>
#include <QWidget>

namespace tallowmark {

// A permission's state as a capsule in its tone's colour, led by the tone's symbol.
class PermissionStatusPill final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        QString text;
        PermissionExplainerTone tone = PermissionExplainerTone::optional;

        bool operator==(const Props &) const = default;
    };

    explicit PermissionStatusPill(Props props, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }

    static Tint toneColor(PermissionExplainerTone tone);
    static QString toneSymbol(PermissionExplainerTone tone);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Props m_props;
};

} // namespace tallowmark
