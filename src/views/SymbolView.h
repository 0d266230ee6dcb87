#pragma once

#include "views/Tint.h"

#include <QString>
#include <QWidget>

namespace tallowmark {

// One symbol, tinted, in a square as large as a symbol drawn at the font size, centred in a frame
// of the given width (the symbol's own square when 0).
class SymbolView final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        QString name;
        double fontSize = 13;
        Tint color;
        double frameWidth = 0;

        bool operator==(const Props &) const = default;
    };

    explicit SymbolView(Props props, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Props m_props;
};

} // namespace tallowmark
