#pragma once

#include <QString>
#include <QWidget>

namespace tallowmark {

class TextLabel;

// A small caption over a value on a rounded chip, as the ready page shows the two triggers.
class ReadyInfoChip final : public QWidget {
    Q_OBJECT

public:
    ReadyInfoChip(const QString &title, const QString &value, QWidget *parent = nullptr);

    void setValue(const QString &value);
    QString value() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TextLabel *m_value;
};

} // namespace tallowmark
