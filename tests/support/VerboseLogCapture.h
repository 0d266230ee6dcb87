#pragma once

#include "store/TallowMarkDiagnostics.h"
#include "support/InMemoryUserDefaults.h"
#include "support/RecordingSystemLog.h"

#include <QStringList>
#include <QVariant>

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

private:
    InMemoryUserDefaults m_defaults;
    RecordingSystemLog m_log;
};

} // namespace tallowmark
