#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;

namespace tallowmark {

class SymbolButton;

// The expanded card's search field: a magnifying glass, the field, and while it holds text a clear
// button that empties it and hands the keyboard to the composer. The text lives with the caller;
// every edit is reported. A new value of the focus counter focuses the field; the value it was made
// with counts as served, so a later showing never takes the keyboard for a request already served.
class SearchBar final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        QString searchQuery;
        int focusRequest = 0;

        bool operator==(const Props &) const = default;
    };
    struct Callbacks {
        std::function<void(const QString &)> onSearchQueryChange;
        std::function<void()> onFocusInput;
    };

    SearchBar(Props props, Callbacks callbacks, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }

    QLineEdit *field() const { return m_field; }
    SymbolButton *clearButton() const { return m_clear; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    Props m_props;
    Callbacks m_callbacks;
    QLineEdit *m_field;
    SymbolButton *m_clear;
    int m_lastFocusRequest;
    bool m_showingCallerText = false;
};

} // namespace tallowmark
