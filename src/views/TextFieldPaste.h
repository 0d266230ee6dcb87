#pragma once

#include "platform/Pasteboard.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QWidget;

namespace tallowmark {

// Pastes into the program's text fields without ever waiting on the app that copied: the clipboard
// is read through the pasteboard, and what it gives goes in at the field's caret when it comes. An
// app that does not answer in time is said in a sentence instead of freezing the window.
class TextFieldPaste final : public QObject {
public:
    // In English, as tests know them; said in the user's language (the "Words" catalogue).
    static inline const QString notAnsweringSentence =
        QStringLiteral(QT_TRANSLATE_NOOP("Words", "The app that copied is not answering."));
    // A text longer than a field may take is left on the clipboard, never read whole.
    static inline const QString tooLongSentence =
        QStringLiteral(QT_TRANSLATE_NOOP("Words", "Too long to paste: an item holds at most 100,000 characters."));

    explicit TextFieldPaste(Pasteboard &pasteboard, QObject *parent = nullptr);

    // The paster of the program's windows, over the desktop's clipboard.
    static TextFieldPaste &shared();

    // A field a paste goes into: an editable line or text edit.
    static bool isPasteTarget(const QWidget *widget);

    // Reads the clipboard and inserts what it holds into `field` (nothing when the field is gone by
    // then). `onProblem` says why nothing came; without it a tip under the field says it.
    void paste(QWidget &field, std::function<void(const QString &)> onProblem = {});
    // The same for the text last selected in any app, as a middle click pastes it.
    void pasteSelection(QWidget &field, std::function<void(const QString &)> onProblem = {});

    // Pastes in `window` say their problem through `onProblem` (the card's status line, say) instead of
    // a tip under the field.
    void setProblemReporter(QWidget &window, std::function<void(const QString &)> onProblem);

    // Installed on the application: the paste key in a text field of any window pastes as above,
    // never through the widgets' own paste, which waits for the app that copied; so do the Paste
    // of the field's menu, whose other entries are Qt's own, and a middle click (the selection).
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Source { clipboard, selection };
    void paste(Source source, QWidget &field, std::function<void(const QString &)> onProblem);
    bool pasteOnMiddleClick(QWidget &watched, QEvent &event);

    Pasteboard &m_pasteboard;
    std::vector<std::pair<QPointer<QWidget>, std::function<void(const QString &)>>> m_problemReporters;
};

} // namespace tallowmark
