#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <optional>

namespace tallowmark {

// The card's status line: a short sentence in a colour ("Note saved" in green, a hint in grey),
// shown for 1.2 s; a newer one replaces it at once.
class CardStatusLine final : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds duration{1200};
    static constexpr std::chrono::milliseconds step{100};
    // Green at 85 %: an action that succeeded.
    static QColor successColor();
    // The secondary text at 88 %: a save refused with a hint.
    static QColor hintColor();

    explicit CardStatusLine(QObject *parent = nullptr);

    const std::optional<QString> &message() const { return m_message; }
    // The last line's colour; it stays after the line has gone.
    const QColor &color() const { return m_color; }

    void show(const QString &message, const QColor &color);
    void clear();

signals:
    void messageChanged();
    void colorChanged();

private:
    std::optional<QString> m_message;
    QColor m_color = successColor();
    QTimer m_timer;
    // How long the line has been up, in steps of the window thread's own.
    std::chrono::milliseconds m_shownFor{0};
    QElapsedTimer m_stepClock;
};

} // namespace tallowmark
