#include "support/TestPlatform.h"

namespace tallowmark::test {

const char *const qtPlatform = TALLOWMARK_TEST_PLATFORM;
#ifdef TALLOWMARK_TEST_WAYLAND_SESSION
const bool takesRunningSession = true;
#else
const bool takesRunningSession = false;
#endif

} // namespace tallowmark::test
