#include "platform/SystemLog.h"

#include "platform/ProcessWide.h"
#include "platform/linux/SyslogSystemLog.h"

#include <atomic>

namespace tallowmark {

namespace {
std::atomic<SystemLog *> g_override{nullptr};
}

SystemLog &SystemLog::shared()
{
    if (SystemLog *log = g_override.load())
        return *log;
    return processWide<SystemLog>([] { return new SyslogSystemLog; });
}

void SystemLog::setShared(SystemLog *log)
{
    g_override.store(log);
}

} // namespace tallowmark
