#pragma once

#include "core/ActiveAppContext.h"
#include "core/BrowserTabContext.h"

#include <functional>
#include <optional>

namespace tallowmark {

// Reads the active tab of a browser that is in front; nothing when it cannot.
class BrowserTabReader {
public:
    // What the tab is read for: the live context, or a card being opened, which a page still being
    // built when last asked does not hold back; or only what is known without asking the browser (the
    // page read moments before), to tell the app in front at once.
    enum class Purpose { live, card, known };

    virtual ~BrowserTabReader() = default;
    virtual std::optional<BrowserTabContext> activeTabContext(const ActiveAppContext &app, Purpose purpose) = 0;
    std::optional<BrowserTabContext> activeTabContext(const ActiveAppContext &app)
    {
        return activeTabContext(app, Purpose::live);
    }

    // Called on the main thread when a tab that could not be read yet is worth reading again.
    std::function<void()> onRetryDue;
};

} // namespace tallowmark
