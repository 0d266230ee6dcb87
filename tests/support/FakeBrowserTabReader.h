#pragma once

#include "capture/BrowserTabReader.h"

#include <QStringList>

namespace tallowmark {

// Gives a scripted tab (or none) and remembers which applications were asked.
class FakeBrowserTabReader final : public BrowserTabReader {
public:
    using BrowserTabReader::activeTabContext;
    std::optional<BrowserTabContext> activeTabContext(const ActiveAppContext &app, Purpose purpose) override
    {
        askedApps.append(app.appName);
        purposes.append(purpose);
        return tab;
    }

    std::optional<BrowserTabContext> tab;
    QStringList askedApps;
    QList<Purpose> purposes;
};

} // namespace tallowmark
