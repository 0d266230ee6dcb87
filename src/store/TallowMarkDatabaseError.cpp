#include "store/TallowMarkDatabaseError.h"

namespace tallowmark {

namespace {
std::string describe(const std::optional<QString> &message)
{
    if (!message || message->isEmpty())
        return "Local storage unavailable.";
    return (QStringLiteral("Local storage unavailable. ") + *message).toStdString();
}
} // namespace

TallowMarkDatabaseError::TallowMarkDatabaseError(std::optional<QString> message, StoreProblem problem)
    : std::runtime_error(describe(message))
    , m_message(std::move(message))
    , m_problem(problem)
{
}

TallowMarkDatabaseError TallowMarkDatabaseError::unavailable(std::optional<QString> message, StoreProblem problem)
{
    return TallowMarkDatabaseError(std::move(message), problem);
}

} // namespace tallowmark
