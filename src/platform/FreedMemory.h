#pragma once

namespace tallowmark::FreedMemory {

// Hands the memory freed inside the process back to the system: the C library keeps freed pages of
// its heaps (one per thread that allocated) for later use, so a window that let go of its data would
// still count as resident. Costs a walk over the heaps: call it after letting go of much, not often.
void giveBack();

} // namespace tallowmark::FreedMemory
