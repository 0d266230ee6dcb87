#include "views/TextFieldPaste.h"

#include "views/ComposerRules.h"
#include "views/PlainTextEditor.h"
#include "views/Translated.h"

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolTip>

namespace tallowmark {

static_assert(Pasteboard::maximumTextLength == ComposerRules::maximumItemTextLength,
              "a paste reads as much text as an item holds");

namespace {

void insertInto(QWidget &field, const QMimeData &data)
{
    if (auto *editor = qobject_cast<PlainTextEditor *>(&field)) {
        editor->pasteFrom(data);
        return;
    }
    if (!data.hasText())
        return;
    if (auto *line = qobject_cast<QLineEdit *>(&field)) {
        if (!line->isReadOnly())
            line->insert(data.text());
    } else if (auto *edit = qobject_cast<QTextEdit *>(&field)) {
        if (!edit->isReadOnly())
            edit->insertPlainText(data.text());
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(&field)) {
        if (!plain->isReadOnly())
            plain->insertPlainText(data.text());
    }
}

// Qt's own menu of a text field asks the clipboard whether Paste applies, and waits for the answer.
// This one offers Paste always; a paste of nothing changes nothing.
void showEditMenu(QWidget &field, const QPoint &globalPosition, const std::function<void()> &paste)
{
    auto *menu = new QMenu(&field);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> target(&field);
    const auto add = [&](const QString &text, const QKeySequence &keys, bool enabled, std::function<void()> run) {
        QAction *action = menu->addAction(text, menu, [target, run = std::move(run)] {
            if (target)
                run();
        });
        action->setShortcut(keys);
        action->setEnabled(enabled);
    };
    if (auto *line = qobject_cast<QLineEdit *>(&field)) {
        const bool editable = !line->isReadOnly();
        const bool selected = line->hasSelectedText();
        add(QCoreApplication::translate("Words", "Undo"), QKeySequence::Undo, editable && line->isUndoAvailable(), [line] { line->undo(); });
        add(QCoreApplication::translate("Words", "Redo"), QKeySequence::Redo, editable && line->isRedoAvailable(), [line] { line->redo(); });
        menu->addSeparator();
        add(QCoreApplication::translate("Words", "Cut"), QKeySequence::Cut, editable && selected, [line] { line->cut(); });
        add(QCoreApplication::translate("Words", "Copy"), QKeySequence::Copy, selected, [line] { line->copy(); });
        add(QCoreApplication::translate("Words", "Paste"), QKeySequence::Paste, editable, paste);
        add(QCoreApplication::translate("Words", "Delete"), QKeySequence(), editable && selected, [line] { line->del(); });
        menu->addSeparator();
        add(QCoreApplication::translate("Words", "Select All"), QKeySequence::SelectAll, !line->text().isEmpty(), [line] { line->selectAll(); });
    } else if (auto *edit = qobject_cast<QTextEdit *>(&field)) {
        const bool editable = !edit->isReadOnly();
        const bool selected = edit->textCursor().hasSelection();
        QTextDocument *document = edit->document();
        add(QCoreApplication::translate("Words", "Undo"), QKeySequence::Undo, editable && document->isUndoAvailable(), [edit] { edit->undo(); });
        add(QCoreApplication::translate("Words", "Redo"), QKeySequence::Redo, editable && document->isRedoAvailable(), [edit] { edit->redo(); });
        menu->addSeparator();
        add(QCoreApplication::translate("Words", "Cut"), QKeySequence::Cut, editable && selected, [edit] { edit->cut(); });
        add(QCoreApplication::translate("Words", "Copy"), QKeySequence::Copy, selected, [edit] { edit->copy(); });
        add(QCoreApplication::translate("Words", "Paste"), QKeySequence::Paste, editable, paste);
        add(QCoreApplication::translate("Words", "Delete"), QKeySequence(), editable && selected,
            [edit] { edit->textCursor().removeSelectedText(); });
        menu->addSeparator();
        add(QCoreApplication::translate("Words", "Select All"), QKeySequence::SelectAll, !document->isEmpty(), [edit] { edit->selectAll(); });
    } else {
        delete menu;
        return;
    }
    menu->popup(globalPosition);
}

void showTipUnder(QWidget &field, const QString &sentence)
{
    QToolTip::showText(field.mapToGlobal(QPoint(0, field.height())), sentence, &field);
}

} // namespace

TextFieldPaste::TextFieldPaste(Pasteboard &pasteboard, QObject *parent)
    : QObject(parent)
    , m_pasteboard(pasteboard)
{
}

TextFieldPaste &TextFieldPaste::shared()
{
    static TextFieldPaste *paste = new TextFieldPaste(Pasteboard::general(), QCoreApplication::instance());
    return *paste;
}

bool TextFieldPaste::isPasteTarget(const QWidget *widget)
{
    if (!widget || !widget->isEnabled())
        return false;
    if (const auto *line = qobject_cast<const QLineEdit *>(widget))
        return !line->isReadOnly();
    if (const auto *edit = qobject_cast<const QTextEdit *>(widget))
        return !edit->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return !plain->isReadOnly();
    return false;
}

void TextFieldPaste::paste(QWidget &field, std::function<void(const QString &)> onProblem)
{
    paste(Source::clipboard, field, std::move(onProblem));
}

void TextFieldPaste::pasteSelection(QWidget &field, std::function<void(const QString &)> onProblem)
{
    paste(Source::selection, field, std::move(onProblem));
}

void TextFieldPaste::setProblemReporter(QWidget &window, std::function<void(const QString &)> onProblem)
{
    std::erase_if(m_problemReporters, [&window](const auto &reporter) { return !reporter.first || reporter.first == &window; });
    m_problemReporters.emplace_back(&window, std::move(onProblem));
}

void TextFieldPaste::paste(Source source, QWidget &field, std::function<void(const QString &)> onProblem)
{
    if (!onProblem) {
        for (const auto &[window, reporter] : m_problemReporters) {
            if (window == field.window())
                onProblem = reporter;
        }
    }
    auto done = [target = QPointer<QWidget>(&field), onProblem = std::move(onProblem)](const PasteboardContents &contents) {
        if (!target)
            return;
        // Whatever came, a place shown for an image on its way is the paste's no longer.
        const auto ended = qScopeGuard([target] {
            if (auto *editor = qobject_cast<PlainTextEditor *>(target.data()))
                editor->receivingPastedImage(false);
        });
        switch (contents.outcome) {
        case PasteboardContents::Outcome::read:
            if (contents.textTooLong) {
                // The composers say it on the card; other fields in the problem line or a tip.
                auto *editor = qobject_cast<PlainTextEditor *>(target.data());
                if (editor && editor->refusePasteTooLong())
                    break;
                if (onProblem)
                    onProblem(translated("Words", tooLongSentence));
                else
                    showTipUnder(*target, translated("Words", tooLongSentence));
                break;
            }
            insertInto(*target, *contents.mimeData());
            break;
        case PasteboardContents::Outcome::empty: break;
        case PasteboardContents::Outcome::notAnswering:
            if (onProblem)
                onProblem(translated("Words", notAnsweringSentence));
            else
                showTipUnder(*target, translated("Words", notAnsweringSentence));
            break;
        }
    };
    if (source == Source::selection) {
        m_pasteboard.readSelection(&field, std::move(done));
        return;
    }
    m_pasteboard.readNoticingImage(&field, std::move(done), [target = QPointer<QWidget>(&field)] {
        if (auto *editor = qobject_cast<PlainTextEditor *>(target.data()))
            editor->receivingPastedImage(true);
    });
}

bool TextFieldPaste::pasteOnMiddleClick(QWidget &watched, QEvent &event)
{
    // A text edit is clicked on its viewport.
    QWidget *field = &watched;
    auto *scrollArea = qobject_cast<QAbstractScrollArea *>(watched.parentWidget());
    if (!isPasteTarget(field) && scrollArea && scrollArea->viewport() == &watched)
        field = scrollArea;
    if (!isPasteTarget(field))
        return false;
    // The press and a double click are taken too: the widgets' own handling of them is not wanted.
    if (event.type() != QEvent::MouseButtonRelease)
        return true;
    const QPoint position = static_cast<QMouseEvent &>(event).position().toPoint();
    // The text goes in where the click was, as the widgets' own middle click puts it.
    if (auto *line = qobject_cast<QLineEdit *>(field)) {
        line->deselect();
        line->setCursorPosition(line->cursorPositionAt(position));
    } else if (auto *edit = qobject_cast<QTextEdit *>(field)) {
        edit->setTextCursor(edit->cursorForPosition(position));
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(field)) {
        plain->setTextCursor(plain->cursorForPosition(position));
    }
    pasteSelection(*field);
    return true;
}

bool TextFieldPaste::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // The widgets' own middle click reads the selection through Qt, which waits for its owner.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton
            && pasteOnMiddleClick(*static_cast<QWidget *>(watched), *event)) {
            event->accept();
            return true;
        }
        return false;
    default: break;
    }
    if (event->type() == QEvent::ContextMenu) {
        // A text edit's menu is asked for on its viewport.
        QWidget *field = static_cast<QWidget *>(watched);
        if (!isPasteTarget(field) && field->parentWidget() && isPasteTarget(field->parentWidget())
            && qobject_cast<QAbstractScrollArea *>(field->parentWidget())
            && static_cast<QAbstractScrollArea *>(field->parentWidget())->viewport() == field)
            field = field->parentWidget();
        if (!isPasteTarget(field) || field->contextMenuPolicy() != Qt::DefaultContextMenu)
            return false;
        showEditMenu(*field, static_cast<QContextMenuEvent *>(event)->globalPos(),
                     [this, field = QPointer<QWidget>(field)] {
                         if (field)
                             paste(*field);
                     });
        event->accept();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *field = static_cast<QWidget *>(watched);
    if (!static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste) || !isPasteTarget(field))
        return false;
    event->accept();
    paste(*field);
    return true;
}

} // namespace tallowmark
