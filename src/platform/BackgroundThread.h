#pragma once

namespace tallowmark {

// Work that may take seconds (decoding a huge image) yields the processor to the thread that draws:
// that thread and its workers share the program's part of a busy machine.
namespace BackgroundThread {

// Lowers the calling thread's scheduling priority (nice 10); nothing where the system cannot.
void lowerPriority();

// Work that only upkeeps (a check of the whole store) runs when nothing else wants the processor or
// the disk: the lowest scheduling priority (nice 19) and the idle class of disk access, for the calling
// thread only; nothing where the system cannot.
void makeIdle();

} // namespace BackgroundThread

} // namespace tallowmark
