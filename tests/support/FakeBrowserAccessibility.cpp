#include "support/FakeBrowserAccessibility.h"
