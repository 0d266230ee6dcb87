#pragma once

#include "platform/WindowList.h"

#include <QHash>

namespace tallowmark {

// Windows scripted by the test; counts the calls so a test can tell which source was asked.
class FakeWindowList final : public WindowList {
public:
    bool isAvailable() const override { return true; }
    std::optional<WindowListEntry> focusedWindow(qint32 processIdentifier) override
    {
        ++focusedWindowCalls;
        const auto it = focused.constFind(processIdentifier);
        return it == focused.cend() ? std::nullopt : std::optional<WindowListEntry>(*it);
    }
    QList<WindowListEntry> windows(qint32 processIdentifier) override
    {
        ++windowsCalls;
        return applicationWindows.value(processIdentifier);
    }
    std::optional<QList<WindowListEntry>> onScreenWindows() override
    {
        ++onScreenCalls;
        return onScreen;
    }

    QHash<qint32, WindowListEntry> focused;
    QHash<qint32, QList<WindowListEntry>> applicationWindows;
    std::optional<QList<WindowListEntry>> onScreen = QList<WindowListEntry>{};
    int focusedWindowCalls = 0;
    int windowsCalls = 0;
    int onScreenCalls = 0;
};

} // namespace tallowmark
