#pragma once

#include <QString>

#include <chrono>
#include <expected>
#include <optional>

namespace tallowmark {

// Why a script gave no result.
struct ScriptError {
    enum class Stage { compile, execute };

    Stage stage = Stage::execute;
    // The system's message, when it gave one.
    std::optional<QString> message;
};

// Runs an automation script given as source text and gives its text result.
class ScriptRunner {
public:
    virtual ~ScriptRunner() = default;

    // Never waits longer than the time-out; a script that has not answered by then fails.
    virtual std::expected<QString, ScriptError> run(const QString &source, std::chrono::milliseconds timeout) = 0;

    static ScriptRunner &shared();
};

} // namespace tallowmark
