#pragma once

class QAbstractScrollArea;

namespace tallowmark {

// Scroll bars over the dark card: a thin translucent handle on a clear track, no arrows.
namespace ScrollBarStyle {

void apply(QAbstractScrollArea &area);
// For areas whose own scroll bars stay off (the designs show none): a thin bar of the same look
// laid over the content's trailing edge, shown only while the content overflows, that scrolls the
// area and follows it. It takes no room from the content.
void overlay(QAbstractScrollArea &area);

} // namespace ScrollBarStyle

} // namespace tallowmark
