#pragma once

class QDir;

namespace tallowmark {

// Renders the settings window with each of its pages, in their states, to PNG files in the folder.
bool renderSettingsViews(const QDir &out);

} // namespace tallowmark
