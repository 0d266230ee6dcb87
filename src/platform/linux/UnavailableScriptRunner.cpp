#include "platform/linux/UnavailableScriptRunner.h"

namespace tallowmark {

QString UnavailableScriptRunner::unavailableMessage()
{
    return QStringLiteral("Apple Events are not available on this system.");
}

std::expected<QString, ScriptError> UnavailableScriptRunner::run(const QString &, std::chrono::milliseconds)
{
    return std::unexpected(ScriptError{ScriptError::Stage::execute, unavailableMessage()});
}

} // namespace tallowmark
