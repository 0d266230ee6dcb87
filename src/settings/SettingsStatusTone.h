#pragma once

namespace tallowmark {

// How a settings status reads: on and working, needing the user, or neither.
enum class SettingsStatusTone { enabled, attention, neutral };

} // namespace tallowmark
