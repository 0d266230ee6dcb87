#pragma once

#include <QWidget>

class QVBoxLayout;

namespace tallowmark {

// The rounded glass panel of an onboarding page around a column of rows, a thin line between each
// two.
class OnboardingSurface final : public QWidget {
    Q_OBJECT

public:
    explicit OnboardingSurface(QWidget *parent = nullptr);

    // Below the rows already there, after a divider. Rows fill the width unless aligned.
    void addRow(QWidget *row, Qt::Alignment alignment = {});

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_column;
    int m_rows = 0;
};

} // namespace tallowmark
