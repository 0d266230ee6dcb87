#pragma once

namespace tallowmark {

// The launch-at-login state as the settings show it.
enum class LaunchAtLoginStatus { enabled, requiresApproval, disabled, unavailable, unknown };

} // namespace tallowmark
