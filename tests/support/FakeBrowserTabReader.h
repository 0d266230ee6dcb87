#pragma once

#include "capture/BrowserTabReader.h"

#include <QStringList>

namespace tallowmark {

// Gives a scripted tab (or none) and remembers which applications were asked.
class FakeBrowserTabReader final : public BrowserTabReader {
public:
    std::optional<BrowserTabContext> activeTabContext(const ActiveAppContext &app) override
    {
        askedApps.append(app.appName);
        return tab;
    }

    std::optional<BrowserTabContext> tab;
    QStringList askedApps;
};

} // namespace tallowmark
