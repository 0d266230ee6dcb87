#pragma once

namespace tallowmark {

// How a page colours one permission's state: on, not asked for (nothing to worry about), or
// waiting for the user (asked, skipped or failed).
enum class PermissionExplainerTone { enabled, optional, attention };

} // namespace tallowmark
