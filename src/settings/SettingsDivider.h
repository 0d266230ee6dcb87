#pragma once

#include <QWidget>

namespace tallowmark {

// A hairline between the rows or groups of a settings card, as wide as the card offers.
class SettingsDivider final : public QWidget {
    Q_OBJECT

public:
    explicit SettingsDivider(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace tallowmark
