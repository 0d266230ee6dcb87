#pragma once

#include <QString>

namespace tallowmark {

class CardErrorLine;
class CardStatusLine;
class CardWindow;

// Texts the composer and the inline editor do not store, each refused with a line that says why; the
// text stays where it was.
class ComposerRefusals final {
public:
    // The card's sentences in English, as tests compare them.
    // Text refused as this program's own log lines; the composer keeps it.
    static inline const QString diagnosticTextSkippedMessage =
        QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Skipped diagnostic text. Your text is kept."));
    // A text longer than an item holds: nothing was stored, the text stays where it was.
    static inline const QString textTooLongMessage = QStringLiteral(QT_TRANSLATE_NOOP(
        "QuickCard", "Too long to save: an item holds at most 100,000 characters. Your text is kept."));
    static inline const QString pasteTooLongMessage =
        QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Too long to paste: an item holds at most 100,000 characters."));

    // Text that looks like this program's own log lines (pasted back by accident): a line that starts
    // as ours do, frames as ours are written, or two of the words our lines carry.
    static bool isInternalDiagnosticDraft(const QString &text);

    ComposerRefusals(CardErrorLine &errorLine, CardStatusLine &statusLine, CardWindow &window);

    // A text longer than an item holds. True when refused.
    bool refuseOverlongText(const QString &text);
    // A text that reads like this program's own log lines. True when refused.
    bool refuseDiagnosticText(const QString &text);
    // The composer refused a paste that would have made the draft longer than an item holds.
    void refusePasteTooLong();

private:
    CardErrorLine &m_errorLine;
    CardStatusLine &m_statusLine;
    CardWindow &m_window;
};

} // namespace tallowmark
