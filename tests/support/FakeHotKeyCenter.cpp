#include "support/FakeHotKeyCenter.h"
