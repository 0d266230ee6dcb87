#include "support/FakeHotKeyCenter.h"

#include "moc_FakeHotKeyCenter.cpp"
