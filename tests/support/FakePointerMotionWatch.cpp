#include "support/FakePointerMotionWatch.h"
