#pragma once

namespace tallowmark {

// What screen readers are told about the controls we paint ourselves, which Qt cannot describe on
// its own: the card's tab switcher as a tab list of four named tabs, the on/off switch as a check
// box with its state, and an item row as a list item that can be pressed. Buttons are described
// by Qt from their text or accessible name. install() is safe to call more than once.
namespace AccessibleControls {

void install();

} // namespace AccessibleControls

} // namespace tallowmark
