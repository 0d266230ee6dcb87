#pragma once

class QAbstractScrollArea;

namespace tallowmark {

// Scroll bars over the dark card: a thin translucent handle on a clear track, no arrows.
namespace ScrollBarStyle {

void apply(QAbstractScrollArea &area);

} // namespace ScrollBarStyle

} // namespace tallowmark
