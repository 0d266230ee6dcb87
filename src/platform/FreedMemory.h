#pragma once

#include <cstddef>

namespace tallowmark::FreedMemory {

// Blocks of at least this size are mapped apart and go back to the system as soon as they are freed:
// a pasted image's bytes, an image decoded whole to make its preview or thumbnail. Left to itself,
// the C library raises this bound to the largest block freed so far (up to 32 MiB), and from then on
// takes such blocks from its heaps, where freeing them keeps their pages resident among live ones.
inline constexpr std::size_t separateBlockBytes = 256 * 1024;

// Sets that bound for the whole process; call once, first thing in main().
void mapLargeBlocksApart();

// Hands the memory freed inside the process back to the system: the C library keeps freed pages of
// its heaps (one per thread that allocated) for later use, so a window that let go of its data would
// still count as resident. Costs a walk over the heaps: call it after letting go of much, not often.
void giveBack();

} // namespace tallowmark::FreedMemory
