#pragma once

class QMenu;
class QPoint;
class QWidget;

namespace tallowmark {

// Menus opened from the dark card look like it: a dark rounded surface, light text, the accent for
// the entry under the pointer.
namespace MenuStyle {

void apply(QMenu &menu);
// A menu opened from the keyboard starts on its first entry, so a screen reader names it at once
// and Return takes it. Called before or right after the menu pops up (also before exec()).
void openOnFirstEntry(QMenu &menu);
// Where a menu opened under a piece of `anchor` (from `left` to `right` at height `y`, in the anchor's
// coordinates) pops up: its left edge under the piece's, or right to left its right edge under the
// piece's right edge.
QPoint placeUnder(const QMenu &menu, const QWidget &anchor, double left, double right, double y);

} // namespace MenuStyle

} // namespace tallowmark
