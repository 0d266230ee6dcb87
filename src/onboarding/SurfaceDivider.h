#pragma once

#include <QWidget>

namespace tallowmark {

// The thin line between two rows of an onboarding surface; it stops short of both ends.
class SurfaceDivider final : public QWidget {
    Q_OBJECT

public:
    explicit SurfaceDivider(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace tallowmark
