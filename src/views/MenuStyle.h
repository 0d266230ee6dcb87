#pragma once

class QMenu;

namespace tallowmark {

// Menus opened from the dark card look like it: a dark rounded surface, light text, the accent for
// the entry under the pointer.
namespace MenuStyle {

void apply(QMenu &menu);

} // namespace MenuStyle

} // namespace tallowmark
