#pragma once

class QMenu;

namespace tallowmark {

// Menus opened from the dark card look like it: a dark rounded surface, light text, the accent for
// the entry under the pointer.
namespace MenuStyle {

void apply(QMenu &menu);
// A menu opened from the keyboard starts on its first entry, so a screen reader names it at once
// and Return takes it. Called before or right after the menu pops up (also before exec()).
void openOnFirstEntry(QMenu &menu);

} // namespace MenuStyle

} // namespace tallowmark
