#pragma once

class QDir;

namespace tallowmark {

// Renders the onboarding window at each of its six steps, in their states, to PNG files in the
// folder.
bool renderOnboardingViews(const QDir &out);

} // namespace tallowmark
