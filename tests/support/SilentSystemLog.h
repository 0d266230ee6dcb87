#pragma once

#include "platform/SystemLog.h"

namespace tallowmark {

class SilentSystemLog final : public SystemLog {
public:
    void writeStandardOutput(const QString &) override {}
    void writeSystemLog(const QString &, const QString &, Type, const QString &) override {}
};

} // namespace tallowmark
