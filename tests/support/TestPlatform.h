#pragma once

// What a test program's tests were written for: the Qt platform they run on, and whether they take
// the desktop session they run in (the Wayland ones) or an X11 one. Defined by TestPlatform.cpp, compiled
// once for each kind of program, so that the test main is compiled once.
namespace tallowmark::test {

extern const char *const qtPlatform;
extern const bool takesRunningSession;

} // namespace tallowmark::test
