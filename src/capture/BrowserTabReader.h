#pragma once

#include "core/ActiveAppContext.h"
#include "core/BrowserTabContext.h"

#include <functional>
#include <optional>

namespace tallowmark {

// Reads the active tab of a browser that is in front; nothing when it cannot.
class BrowserTabReader {
public:
    virtual ~BrowserTabReader() = default;
    virtual std::optional<BrowserTabContext> activeTabContext(const ActiveAppContext &app) = 0;

    // Called on the main thread when a tab that could not be read yet is worth reading again.
    std::function<void()> onRetryDue;
};

} // namespace tallowmark
