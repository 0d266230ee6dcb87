#pragma once

#include "core/ActiveAppContext.h"
#include "core/BrowserTabContext.h"

#include <optional>

namespace tallowmark {

// Reads the active tab of a browser that is in front; nothing when it cannot.
class BrowserTabReader {
public:
    virtual ~BrowserTabReader() = default;
    virtual std::optional<BrowserTabContext> activeTabContext(const ActiveAppContext &app) = 0;
};

} // namespace tallowmark
