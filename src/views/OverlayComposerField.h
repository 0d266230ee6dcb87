#pragma once

#include "store/ClipboardImagePayload.h"
#include "views/PlainTextEditor.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace tallowmark {

// The composer's text view: Return saves, Ctrl+Return saves a task, Shift+Return breaks the line,
// and a paste of an image (with no text beside it on the clipboard) goes to the image path. A paste
// that would make the text longer than an item holds is refused and reported.
class CaptureTextView final : public PlainTextEditor {
    Q_OBJECT

public:
    struct Callbacks {
        std::function<void()> onSave;
        std::function<void()> onSaveTask;
        std::function<void(const ClipboardImagePayload &)> onPasteImage;
        std::function<void()> onPasteTooLong;
        std::function<void()> onPasteImageTooLarge;
        std::function<void(bool)> onReceivingPastedImage;
    };

    explicit CaptureTextView(QWidget *parent = nullptr);

    void setCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }
    bool refusePasteTooLong() override;
    void receivingPastedImage(bool receiving) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    Callbacks m_callbacks;
};

// The rounded field in which the user writes a note, a task or a link. It stays at its minimum
// height while the text holds no line break and grows with its lines up to its maximum; it takes the
// keyboard when it is made and whenever its focus counter changes. The text lives with the caller:
// every edit is reported, and apply() shows the caller's text when it differs.
class OverlayComposerField final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        QString text;
        QString placeholder;
        double minHeight = 50;
        double maxHeight = 92;
        int focusRequest = 0;

        bool operator==(const Props &) const = default;
    };
    struct Callbacks {
        std::function<void(const QString &)> onTextChange;
        std::function<void()> onSave;
        std::function<void()> onSaveTask;
        std::function<void(const ClipboardImagePayload &)> onPasteImage;
        // A paste refused: the text would have been longer than an item holds.
        std::function<void()> onPasteTooLong;
        // A paste refused: the image holds more pixels than an image may.
        std::function<void()> onPasteImageTooLarge;
        // A paste is receiving an image (true) and has ended (false).
        std::function<void(bool)> onReceivingPastedImage;
    };

    OverlayComposerField(Props props, Callbacks callbacks, QWidget *parent = nullptr);

    void apply(Props props);
    void setCallbacks(Callbacks callbacks);
    const Props &props() const { return m_props; }

    CaptureTextView *textView() const { return m_textView; }
    double measuredTextHeight() const { return m_measuredTextHeight; }
    double fieldHeight() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyInsetRule(const QString &text);
    // Measures now and hands the height over one event-loop turn later.
    void reportHeight();
    void updateHeight();

    Props m_props;
    Callbacks m_callbacks;
    CaptureTextView *m_textView;
    int m_lastFocusRequest = -1;
    double m_measuredTextHeight = 0;
    // The last height reportHeight() measured, handed over or on its way.
    std::optional<double> m_handedHeight;
    bool m_showingCallerText = false;
    // The editor's text as last read out of it (the user's edit) or given to it (the caller's).
    QString m_reportedText;
};

} // namespace tallowmark
