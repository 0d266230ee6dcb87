#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace tallowmark {

// One window of the frontmost application, as the window-title service found it.
struct ActiveWindowContext {
    std::optional<QString> title;
    std::optional<QString> ownerName;
    std::optional<qint32> ownerPID;
    std::optional<qint64> windowNumber;
    QDateTime detectedAt;

    // The detection time takes no part.
    bool operator==(const ActiveWindowContext &other) const
    {
        return title == other.title && ownerName == other.ownerName && ownerPID == other.ownerPID
            && windowNumber == other.windowNumber;
    }
};

} // namespace tallowmark
