#pragma once

#include <string>

namespace tallowmark {

// Says something to a user who started TallowMark from a launcher, where no terminal shows what it
// writes to stderr: a desktop notification through `notify-send` (libnotify), which every desktop
// with a notification service offers. Nothing is shown where it is not installed. No Qt here: the
// `tallowmark` command links this file alone.
class DesktopNotice final {
public:
    // True when stderr goes to a terminal, where the user reads it.
    static bool userReadsTheTerminal();
    // Starts notify-send and does not wait for it; false when it could not be started.
    static bool show(const std::string &summary, const std::string &body);
};

} // namespace tallowmark
