#pragma once

#include "platform/ScriptRunner.h"

namespace tallowmark {

// Linux has no Apple Events: every script fails at once with one fixed message.
class UnavailableScriptRunner final : public ScriptRunner {
public:
    static QString unavailableMessage();

    std::expected<QString, ScriptError> run(const QString &source, std::chrono::milliseconds timeout) override;
};

} // namespace tallowmark
