#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;

namespace tallowmark {

// The dashboard's search field: a magnifying glass and a plain text field on a softly outlined
// rounded surface. Every edit reaches the owner at once, as typed; the owner keeps the text.
class DashboardSearchView final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        QString query;
        QString placeholder;

        bool operator==(const Props &) const = default;
    };
    struct Callbacks {
        std::function<void(const QString &)> onQueryChanged;
    };

    DashboardSearchView(Props props, Callbacks callbacks, QWidget *parent = nullptr);

    // Leaves the text alone while it already reads the same, so the caret stays where it is.
    void apply(Props props);
    const Props &props() const { return m_props; }

    // Puts the keyboard in the field with its text selected.
    void focusField();
    QLineEdit &field() { return *m_field; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Props m_props;
    Callbacks m_callbacks;
    QLineEdit *m_field;
};

} // namespace tallowmark
