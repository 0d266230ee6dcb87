#include "platform/PointerAndScreens.h"
