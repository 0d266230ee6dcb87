#include "store/TallowMarkDatabaseError.h"

#include <QCoreApplication>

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

QString TallowMarkDatabaseError::errorDescription() const
{
    const QString unavailable = QCoreApplication::translate("Store", "Local storage unavailable.");
    if (!m_message || m_message->isEmpty())
        return unavailable;
    return unavailable + QLatin1Char(' ') + *m_message;
}

TallowMarkDatabaseError TallowMarkDatabaseError::unavailable(std::optional<QString> message, StoreProblem problem)
{
    return TallowMarkDatabaseError(std::move(message), problem);
}

} // namespace tallowmark
