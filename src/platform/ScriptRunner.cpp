#include "platform/ScriptRunner.h"

#include "platform/ProcessWide.h"
#include "platform/linux/UnavailableScriptRunner.h"

namespace tallowmark {

ScriptRunner &ScriptRunner::shared()
{
    return processWide<ScriptRunner>([] { return new UnavailableScriptRunner; });
}

} // namespace tallowmark
