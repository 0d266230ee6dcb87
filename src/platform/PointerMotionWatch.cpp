#include "platform/PointerMotionWatch.h"
