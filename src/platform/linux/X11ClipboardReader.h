#pragma once

#include "platform/Pasteboard.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tallowmark {

class X11OwnConnection;

// Reads one X selection (CLIPBOARD, or PRIMARY for a middle click) on a connection of our own, driven
// by its events, so the thread
// that draws never waits for the app that copied: each answer of that app is waited for at most
// `answerDeadlineMs` (a large image keeps coming as long as its parts do). Reads asked for while
// one runs share its result. Text is read no further than Pasteboard::maximumTextBytes: a longer one
// is refused at the INCR header that states its size, or at the first part past the limit.
class X11ClipboardReader final : public QObject {
public:
    static constexpr int answerDeadlineMs = 1000;
    // How long a format's answer is waited for once the app that copied has answered (its list of
    // formats came): a large value in one property keeps the X server busy for seconds before it
    // lands, and is an answer, not silence.
    static constexpr int answeringOwnerDeadlineMs = 15000;

    // None where Qt does not run on X11 or the server cannot be reached.
    static std::unique_ptr<X11ClipboardReader> open(const char *selection = "CLIPBOARD");
    ~X11ClipboardReader() override;

    // `imageComing`, when set, runs (on this thread) once the read is found to be receiving an image
    // with no text beside it, before `done`.
    void read(std::function<void(const PasteboardContents &)> done, std::function<void()> imageComing = {});

private:
    struct Atoms;
    enum class Step { idle, targets, format };

    X11ClipboardReader(std::unique_ptr<X11OwnConnection> connection, const char *selection);
    void onEvents();
    void convert(quint32 target);
    void onSelectionNotify(quint32 property);
    void onPropertyNewValue();
    void takeValue(QByteArray value, quint32 type);
    bool readingText() const;
    // Length in 32-bit units for a read of the property: text only up to a word past the limit.
    quint32 readLength() const;
    // The text offered is longer than kept: stops listening to its transfer and moves on.
    void refuseText();
    void nextFormat();
    void finish(PasteboardContents::Outcome outcome);

    std::unique_ptr<X11OwnConnection> m_connection;
    std::unique_ptr<Atoms> m_atoms;
    quint32 m_window = 0;
    QTimer m_deadline;
    std::vector<std::function<void(const PasteboardContents &)>> m_waiting;
    std::vector<std::function<void()>> m_noticing;

    // The read in progress.
    Step m_step = Step::idle;
    quint32 m_property = 0;
    unsigned m_propertyTurn = 0;
    quint32 m_target = 0;
    QString m_pendingFormat;
    bool m_incremental = false;
    QByteArray m_incrementalValue;
    // The formats still to read: the X target and the MIME type it is kept as.
    std::vector<std::pair<quint32, QString>> m_pending;
    PasteboardContents m_contents;
};

} // namespace tallowmark
