#include "support/FakeBrowserAccessibility.h"

#include "moc_FakeBrowserAccessibility.cpp"
