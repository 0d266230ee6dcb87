#pragma once

#include "store/StoreProblem.h"

#include <QString>

#include <optional>
#include <stdexcept>

namespace tallowmark {

// The store's one error: local storage is unavailable, with an optional message.
class TallowMarkDatabaseError : public std::runtime_error {
public:
    // `problem` tells the user's words apart for a failure they can act on.
    static TallowMarkDatabaseError unavailable(std::optional<QString> message = std::nullopt,
                                               StoreProblem problem = StoreProblem::other);

    const std::optional<QString> &message() const { return m_message; }
    StoreProblem problem() const { return m_problem; }
    // "Local storage unavailable." alone, or followed by one blank and the message, in the user's
    // language; what() keeps the English words for the log.
    QString errorDescription() const;

private:
    TallowMarkDatabaseError(std::optional<QString> message, StoreProblem problem);

    std::optional<QString> m_message;
    StoreProblem m_problem;
};

} // namespace tallowmark
