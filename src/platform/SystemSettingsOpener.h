#pragma once

#include <QUrl>

namespace tallowmark {

// Opens a pane of the system's settings by address.
class SystemSettingsOpener {
public:
    virtual ~SystemSettingsOpener() = default;

    // False when the address names no pane this system can show.
    virtual bool open(const QUrl &url) = 0;

    static SystemSettingsOpener &shared();
};

} // namespace tallowmark
