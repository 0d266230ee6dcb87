#pragma once

#include "views/Tint.h"

#include <QFont>
#include <QLabel>

namespace tallowmark {

// A wrapping text the user can select and copy (a path, a value), drawn in one colour.
class SelectableText final : public QLabel {
    Q_OBJECT

public:
    struct Props {
        QString text;
        QFont font;
        Tint color;

        bool operator==(const Props &) const = default;
    };

    explicit SelectableText(Props props, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }

private:
    void changeEvent(QEvent *event) override;
    void alignToReadingStart();
    void refresh();

    Props m_props;
};

} // namespace tallowmark
