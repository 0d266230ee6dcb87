#pragma once

namespace tallowmark {

// Work that may take seconds (decoding a huge image) yields the processor to the thread that draws:
// that thread and its workers share the program's part of a busy machine.
namespace BackgroundThread {

// Lowers the calling thread's scheduling priority (nice 10); nothing where the system cannot.
void lowerPriority();

} // namespace BackgroundThread

} // namespace tallowmark
