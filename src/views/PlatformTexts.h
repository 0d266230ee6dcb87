#pragma once

#include "views/UiWords.h"

#include <QString>
#include <QStringView>

namespace tallowmark {

// The user-facing texts that name a macOS-only thing (key glyphs, the Finder, the Mac), each keyed by
// the design's own wording and answered with the Linux wording, so a Linux user is never told to
// press a key that does not exist. Every other text comes back as it stands. In a Wayland session, the
// lines about what the session does not allow name it as the reason. The answer is in the user's
// language ("PlatformTexts" context of the catalogues): pass the English design text, not a translation.
namespace PlatformTexts {

QString text(QStringView designText);
QString text(const UiWords::Word &designWord);
// The same for a session of the given kind (the current one in text()); accessibilitySwitchDesktop:
// a Wayland desktop (GNOME) that tells the window in front only through the accessibility switch.
QString text(QStringView designText, bool waylandSession, bool accessibilitySwitchDesktop = false);

} // namespace PlatformTexts

} // namespace tallowmark
