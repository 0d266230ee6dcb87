#pragma once

#include "platform/ScriptRunner.h"

#include <QStringList>

#include <deque>
#include <vector>

namespace tallowmark {

// Remembers every script and time-out; answers from a queue, else with the default answer.
class FakeScriptRunner final : public ScriptRunner {
public:
    std::expected<QString, ScriptError> run(const QString &source, std::chrono::milliseconds timeout) override
    {
        sources.append(source);
        timeouts.push_back(timeout);
        if (!answers.empty()) {
            auto answer = answers.front();
            answers.pop_front();
            return answer;
        }
        return defaultAnswer;
    }

    static std::expected<QString, ScriptError> failure(std::optional<QString> message,
                                                       ScriptError::Stage stage = ScriptError::Stage::execute)
    {
        return std::unexpected(ScriptError{stage, std::move(message)});
    }

    std::deque<std::expected<QString, ScriptError>> answers;
    std::expected<QString, ScriptError> defaultAnswer = QString();
    QStringList sources;
    std::vector<std::chrono::milliseconds> timeouts;
};

} // namespace tallowmark
