#include "support/FakePointerMotionWatch.h"

#include "moc_FakePointerMotionWatch.cpp"
