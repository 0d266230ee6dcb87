#pragma once

#include "platform/SystemLog.h"

#include <QString>

namespace tallowmark {

// A component's handle on the system log: a subsystem (the bundle identifier) and a category.
class Logger {
public:
    // Subsystem is this program's bundle identifier.
    explicit Logger(QString category);
    Logger(QString subsystem, QString category);

    const QString &subsystem() const { return m_subsystem; }
    const QString &category() const { return m_category; }

    void write(SystemLog::Type type, const QString &message) const;

private:
    QString m_subsystem;
    QString m_category;
};

} // namespace tallowmark
