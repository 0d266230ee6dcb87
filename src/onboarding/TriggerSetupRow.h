#pragma once

#include <QString>
#include <QWidget>

namespace tallowmark {

// A row of the trigger setup page: a title and a wrapping explanation on the left, the row's
// controls at the trailing end. The text wraps rather than running under the controls.
class TriggerSetupRow final : public QWidget {
    Q_OBJECT

public:
    // Takes the controls over as a child.
    TriggerSetupRow(const QString &title, const QString &detail, QWidget *controls, QWidget *parent = nullptr);
};

} // namespace tallowmark
