#pragma once

#include "platform/BrowserAccessibility.h"

#include <QList>

#include <deque>
#include <vector>

namespace tallowmark {

// A desktop accessibility service scripted by the test: answers reads, lookups and probes from queues,
// else with the default answers, and remembers every window read or looked up, browser probed and deadline.
class FakeBrowserAccessibility final : public BrowserAccessibility {
    Q_OBJECT

public:
    using TabAnswer = std::expected<AccessibleTab, AccessibleTabError>;
    using ProbeAnswer = std::expected<void, AccessibleTabError>;
    using ProcessAnswer = std::expected<qint32, AccessibleTabError>;

    bool isAvailable() override { return available; }
    bool isSwitchOn() override { return available && switchOn; }
    bool setSwitchOn(bool on) override
    {
        switchRequests.append(on);
        if (!available)
            return false;
        turnSwitch(on);
        return true;
    }
    TabAnswer readActiveTab(const BrowserWindow &window, std::chrono::milliseconds deadline) override
    {
        reads.append(window);
        deadlines.push_back(deadline);
        return next(tabAnswers, defaultTab);
    }
    ProcessAnswer processOf(const BrowserWindow &window, std::chrono::milliseconds deadline) override
    {
        processLookups.append(window);
        deadlines.push_back(deadline);
        return next(processAnswers, defaultProcess);
    }
    ProbeAnswer probe(const BrowserWindow &browser, std::chrono::milliseconds deadline) override
    {
        probes.append(browser);
        deadlines.push_back(deadline);
        return next(probeAnswers, defaultProbe);
    }

    // Turns the switch as the desktop would, announcing a change.
    void turnSwitch(bool on)
    {
        const bool changed = switchOn != on;
        switchOn = on;
        if (changed)
            emit switchChanged(on);
    }

    static AccessibleTabError failure(AccessibleTabError::Kind kind, QString message = QStringLiteral("scripted failure"))
    {
        return AccessibleTabError{kind, std::move(message)};
    }

    bool available = true;
    bool switchOn = true;
    std::deque<TabAnswer> tabAnswers;
    TabAnswer defaultTab = std::unexpected(failure(AccessibleTabError::Kind::noWindow));
    std::deque<ProcessAnswer> processAnswers;
    ProcessAnswer defaultProcess = std::unexpected(failure(AccessibleTabError::Kind::notJoined));
    std::deque<ProbeAnswer> probeAnswers;
    ProbeAnswer defaultProbe;
    QList<BrowserWindow> reads;
    QList<BrowserWindow> processLookups;
    QList<BrowserWindow> probes;
    QList<bool> switchRequests;
    std::vector<std::chrono::milliseconds> deadlines;

private:
    template <typename Answer>
    static Answer next(std::deque<Answer> &queue, const Answer &fallback)
    {
        if (queue.empty())
            return fallback;
        Answer answer = queue.front();
        queue.pop_front();
        return answer;
    }
};

} // namespace tallowmark
