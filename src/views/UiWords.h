#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringView>

// The words several windows use for one action or one state, so that such an action has one name
// and a state one word wherever it shows (the card, the dashboard, settings, onboarding, the tray
// menu). Actions are written as menus and buttons write them; states as a sentence starts. A window
// whose own wording differs ("Copy text" in the card's row menu, "Copy Note" in the dashboard's) says
// it in its own context. A text that names a macOS-only thing goes through PlatformTexts as well.
namespace tallowmark::UiWords {

// A word of the table: its English source, said in the user's language where it is shown.
struct Word {
    const char *source;

    QString toString() const { return QCoreApplication::translate("Words", source); }
    operator QString() const { return toString(); }
};

// Actions. A pill beside its item says only "Copy"; menus name what is copied.
inline constexpr Word copy{QT_TRANSLATE_NOOP("Words", "Copy")};
inline constexpr Word copyLink{QT_TRANSLATE_NOOP("Words", "Copy Link")};
inline constexpr Word copyImage{QT_TRANSLATE_NOOP("Words", "Copy Image")};
inline constexpr Word openDashboard{QT_TRANSLATE_NOOP("Words", "Open Dashboard")};
inline constexpr Word openSettings{QT_TRANSLATE_NOOP("Words", "Open Settings")};
// Window titles: nothing is granted on this desktop, the button checks again (PlatformTexts).
inline constexpr Word enableAccessibility{QT_TRANSLATE_NOOP("Words", "Enable Accessibility")};
inline constexpr Word enableWebsiteNotes{QT_TRANSLATE_NOOP("Words", "Enable Website Notes")};
inline constexpr Word disableWebsiteNotes{QT_TRANSLATE_NOOP("Words", "Disable Website Notes")};
inline constexpr Word enableLaunchAtLogin{QT_TRANSLATE_NOOP("Words", "Enable")};

// States of a permission or a setting.
inline constexpr Word enabled{QT_TRANSLATE_NOOP("Words", "Enabled")};
inline constexpr Word notEnabled{QT_TRANSLATE_NOOP("Words", "Not enabled")};
inline constexpr Word needsSetup{QT_TRANSLATE_NOOP("Words", "Needs setup")};
inline constexpr Word unavailable{QT_TRANSLATE_NOOP("Words", "Unavailable")};
inline constexpr Word awaitingApproval{QT_TRANSLATE_NOOP("Words", "Awaiting approval")};
inline constexpr Word optional{QT_TRANSLATE_NOOP("Words", "Optional")};
inline constexpr Word off{QT_TRANSLATE_NOOP("Words", "Off")};

// Between the facts of an item's details line ("Link • 2 hr. ago • example.com"): punctuation, the
// same in every language.
inline constexpr QStringView factSeparator = u" \u2022 ";

} // namespace tallowmark::UiWords
