#include "support/FakePointerAndScreens.h"
