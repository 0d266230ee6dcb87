#pragma once

#include <QString>
#include <Qt>

namespace tallowmark {

// The composers' key rules and sizing, as pure functions.
namespace ComposerRules {

// The most text one item holds: far above any note a person writes, and small enough that the
// composer holding it as a draft and every view of the item stay quick. A longer text is refused
// with a status line and left where it was.
inline constexpr qsizetype maximumItemTextLength = 100'000;

enum class KeyAction { save, saveTask, cancel, defaultHandling };

// The text composer: Return or keypad Enter saves; with Ctrl held (whatever else is held) it saves a
// task; with Shift held and not Ctrl it takes the default handling (a line break). Alt and Meta are
// ignored. Every other key takes the default handling.
KeyAction composerKey(int key, Qt::KeyboardModifiers modifiers);

// The image caption: Escape cancels; Return or Enter saves unless Shift is held without Ctrl (a line
// break); Backspace or Delete in a caption that is blank cancels, except when the press is an
// auto-repeat of a held key, which must not run on into dropping the image.
KeyAction captionKey(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, const QString &caption);

// The composer's height: its minimum while the text holds no line feed, whatever its length (a long
// line wraps and scrolls inside); else the measured text height plus a little, kept within bounds.
double fieldHeight(const QString &text, double minHeight, double maxHeight, double measuredTextHeight);

// The text's top and bottom inset, so that one line sits in the middle of the field: 7 while the
// text holds a line feed; else half of what the line leaves of the field (at least the minimum
// height less 8), rounded down, and at least 6.
double verticalInset(bool textHasLineFeed, double contentHeight, double minFieldHeight, double lineHeight);

// Whether an inset change is worth a new layout (more than half a pixel).
bool insetChanged(double current, double wanted);

} // namespace ComposerRules

} // namespace tallowmark
