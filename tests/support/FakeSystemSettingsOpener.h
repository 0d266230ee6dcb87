#pragma once

#include "platform/SystemSettingsOpener.h"

#include <QList>
#include <QSet>

namespace tallowmark {

// Opens the addresses the test allows; remembers every address asked for.
class FakeSystemSettingsOpener final : public SystemSettingsOpener {
public:
    bool open(const QUrl &url) override
    {
        requested.append(url);
        return openable.contains(url.toString());
    }

    QSet<QString> openable;
    QList<QUrl> requested;
};

} // namespace tallowmark
