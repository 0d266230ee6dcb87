#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

namespace tallowmark {

// The store's one error: local storage is unavailable, with an optional message.
class TallowMarkDatabaseError : public std::runtime_error {
public:
    static TallowMarkDatabaseError unavailable(std::optional<QString> message = std::nullopt);

    const std::optional<QString> &message() const { return m_message; }
    // "Local storage unavailable." alone, or followed by one blank and the message.
    QString errorDescription() const { return QString::fromUtf8(what()); }

private:
    explicit TallowMarkDatabaseError(std::optional<QString> message);

    std::optional<QString> m_message;
};

} // namespace tallowmark
