#include "support/FakePointerAndScreens.h"

#include "moc_FakePointerAndScreens.cpp"
