#pragma once

#include "overlay/GlobalShortcut.h"

#include <QAbstractButton>

#include <functional>

namespace tallowmark {

// The current shortcut on a rounded chip that is also the recorder: pressing it asks to record,
// and while recording it holds the keyboard focus, reads "Press new shortcut…" and takes every key
// press (window shortcuts such as Ctrl+W included) until one makes a shortcut or Escape ends it.
// While not recording, key presses pass on as on any button.
class ShortcutRecorderChip final : public QAbstractButton {
    Q_OBJECT

public:
    struct Props {
        QString shortcutText;
        bool recording = false;

        bool operator==(const Props &) const = default;
    };

    struct Callbacks {
        std::function<void()> onStartRecording;
        std::function<void(const GlobalShortcut &)> onRecord;
        std::function<void()> onCancel;
        std::function<void()> beep;
    };

    ShortcutRecorderChip(Props props, Callbacks callbacks, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }
    // What the chip reads now.
    QString label() const;

    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void requestFocusSoon();

    Props m_props;
    Callbacks m_callbacks;
    // What a reader was last told the chip reads, and whether a telling waits for the turn's end.
    QString m_told;
    bool m_tellingSoon = false;
};

} // namespace tallowmark
