#include "platform/HotKeyCenter.h"
