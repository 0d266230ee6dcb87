#include "FuzzSupport.h"

#include "platform/SystemLog.h"
#include "support/InMemoryUserDefaults.h"
#include "support/SilentSystemLog.h"

#include <QByteArray>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    using namespace tallowmark;
    static InMemoryUserDefaults defaults;
    static SilentSystemLog log;
    defaults.installAsStandard();
    SystemLog::setShared(&log);
    return 0;
}

namespace tallowmark::fuzz {

QString textOf(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

void require(bool condition, const char *what)
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

} // namespace tallowmark::fuzz
