#pragma once

#include "views/PlainTextEditor.h"

#include <functional>

namespace tallowmark {

// The editor of an item card in inline editing: Return or Enter commits (with any modifier but
// Shift), Shift+Return breaks the line, Escape cancels; a decided key goes no further, so Escape
// never reaches the panel. It grows with its text between its two heights and then scrolls, with a
// scroll bar shown only while the text does not fit. It takes the keyboard once, when it is made.
class InlineEditField final : public PlainTextEditor {
    Q_OBJECT

public:
    struct Props {
        QString text;
        double minHeight = 58;
        double maxHeight = 86;

        bool operator==(const Props &) const = default;
    };
    struct Callbacks {
        // Every edit of the text.
        std::function<void(const QString &)> onTextChange;
        std::function<void()> onCommit;
        std::function<void()> onCancel;
    };

    InlineEditField(Props props, Callbacks callbacks, QWidget *parent = nullptr);

    // Shows the caller's text only when it differs, so typing keeps the caret and the undo history.
    void apply(Props props);
    void setCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }
    const Props &props() const { return m_props; }

    // The height it wants for its text now, within its two heights.
    int wantedHeight() const;

signals:
    void wantedHeightChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Props m_props;
    Callbacks m_callbacks;
    bool m_showingCallerText = false;
    int m_lastWantedHeight = -1;
};

} // namespace tallowmark
