#include "support/FakeWorkspace.h"

#include "moc_FakeWorkspace.cpp"
