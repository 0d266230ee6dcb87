#pragma once

#include "store/TallowMarkDiagnostics.h"
#include "support/InMemoryUserDefaults.h"
#include "support/RecordingSystemLog.h"

#include <QStringList>
#include <QVariant>

#include <vector>

namespace tallowmark {

// Turns developer mode on so debug lines are written, and keeps the lines that carry a tag.
class VerboseLogCapture {
public:
    VerboseLogCapture()
    {
        m_defaults.installAsStandard();
        TallowMarkDiagnostics::developerModeEnabledKey.write(m_defaults, true);
    }

    QStringList linesWith(const QString &tag) const
    {
        QStringList lines;
        for (const QString &line : m_log.standardOutput()) {
            if (line.contains(tag))
                lines.append(line.trimmed());
        }
        return lines;
    }

    // The system-log types of the lines that carry a tag, in order.
    std::vector<SystemLog::Type> typesWith(const QString &tag) const
    {
        std::vector<SystemLog::Type> types;
        for (const RecordingSystemLog::Entry &entry : m_log.systemLog()) {
            if (entry.message.contains(tag))
                types.push_back(entry.type);
        }
        return types;
    }

    // The standard settings it installed, for a test to fill further.
    InMemoryUserDefaults &defaults() { return m_defaults; }

private:
    InMemoryUserDefaults m_defaults;
    RecordingSystemLog m_log;
};

} // namespace tallowmark
