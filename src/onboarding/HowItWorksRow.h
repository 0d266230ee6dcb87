#pragma once

#include <QString>
#include <QWidget>

namespace tallowmark {

// A row of the how-it-works page: a round symbol badge, a title and a wrapping explanation.
class HowItWorksRow final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        QString symbolName;
        QString title;
        QString detail;
    };

    explicit HowItWorksRow(const Props &props, QWidget *parent = nullptr);
};

} // namespace tallowmark
