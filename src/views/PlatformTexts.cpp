#include "views/PlatformTexts.h"

#include "platform/DesktopSession.h"

#include <QCoreApplication>

#include <array>
#include <utility>

namespace tallowmark::PlatformTexts {

namespace {

// A design text and the Linux wording shown for it, in the "PlatformTexts" context of the catalogues.
struct Wording {
    QStringView design;
    const char *wording;
};

// Design text -> Linux wording. Command is Ctrl here, as in every Linux program.
constexpr std::array<Wording, 28> table{{
    {u"⌘↵ Save", QT_TRANSLATE_NOOP("PlatformTexts", "Ctrl+↵ Save")},
    {u"⌘↵ Task", QT_TRANSLATE_NOOP("PlatformTexts", "Ctrl+↵ Task")},
    {u"⌘F Search", QT_TRANSLATE_NOOP("PlatformTexts", "Ctrl+F Search")},
    {u"⌘N New", QT_TRANSLATE_NOOP("PlatformTexts", "Ctrl+N New")},
    {u"Reveal in Finder", QT_TRANSLATE_NOOP("PlatformTexts", "Show in Folder")},
    // The short form on row buttons and previews names the same action: one name for it here.
    {u"Reveal", QT_TRANSLATE_NOOP("PlatformTexts", "Show in Folder")},
    {u"Your data stays on your Mac unless you export it.", QT_TRANSLATE_NOOP("PlatformTexts", "Your data stays on this computer unless you export it.")},
    {u"Your data stays on your Mac.", QT_TRANSLATE_NOOP("PlatformTexts", "Your data stays on this computer.")},
    {u"Launch at login requires a macOS app bundle.", QT_TRANSLATE_NOOP("PlatformTexts",
     "Launch at login needs TallowMark to run from its program file.")},
    {u"Finish enabling this in Login Items if macOS asks.", QT_TRANSLATE_NOOP("PlatformTexts",
     "Finish enabling this in your desktop’s startup applications if it asks.")},
    {u"Couldn’t update launch at login. Check Login Items in System Settings and try again.", QT_TRANSLATE_NOOP("PlatformTexts",
     "Couldn’t update launch at login. Check your desktop’s startup applications and try again.")},
    {u"Revealed TallowMark data in Finder.", QT_TRANSLATE_NOOP("PlatformTexts", "Revealed TallowMark data in the file manager.")},
    {u"Close the menu bar app and all TallowMark windows.", QT_TRANSLATE_NOOP("PlatformTexts", "Close the tray app and all TallowMark windows.")},
    // The windows paint their own dark backdrop in either theme: only what Qt draws from the
    // application's palette, its own file dialogs, takes the desktop's colours.
    {u"Dark mode is the tuned TallowMark look. System keeps it aligned with macOS when possible.", QT_TRANSLATE_NOOP("PlatformTexts",
     "Dark mode is the tuned TallowMark look. System leaves file dialogs in your desktop’s colors; TallowMark’s own "
     "windows stay dark.")},
    // Window titles need no permission on X11; they fail only where the window manager does not
    // report the active window.
    {u"Finish in System Settings", QT_TRANSLATE_NOOP("PlatformTexts", "Unavailable on this desktop")},
    {u"If this still says disabled, remove TallowMark from Accessibility and add it again.", QT_TRANSLATE_NOOP("PlatformTexts",
     "The window manager does not report the active window, so window titles cannot be read.")},
    {u"AXIsProcessTrusted", QT_TRANSLATE_NOOP("PlatformTexts", "Active window readable")},
    // Nothing is granted here: the button checks again whether the window manager reports the active window.
    {u"Enable Accessibility", QT_TRANSLATE_NOOP("PlatformTexts", "Check Again")},
    // The debug rows in this desktop's words: a desktop-file id, no code signature, the XDG data folder.
    {u"App bundle ID", QT_TRANSLATE_NOOP("PlatformTexts", "App desktop ID")},
    {u"TallowMark bundle ID", QT_TRANSLATE_NOOP("PlatformTexts", "TallowMark desktop ID")},
    {u"Code signing", QT_TRANSLATE_NOOP("PlatformTexts", "Package signature")},
    {u"Application Support", QT_TRANSLATE_NOOP("PlatformTexts", "Data folder")},
    {u"Your notes, links, tasks, and media stay on your Mac. No account required.", QT_TRANSLATE_NOOP("PlatformTexts",
     "Your notes, links, tasks, and media stay on this computer. No account required.")},
    {u"Keeps TallowMark ready in your menu bar.", QT_TRANSLATE_NOOP("PlatformTexts", "Keeps TallowMark ready in your system tray.")},
    {u"Press this anywhere on your Mac.", QT_TRANSLATE_NOOP("PlatformTexts", "Press this anywhere on your desktop.")},
    // Window titles need no permission here; they fail only where the window manager does not
    // report the active window.
    {u"Finish this in System Settings whenever you’re ready. If this still says disabled, remove TallowMark from "
     u"Accessibility and add it again.", QT_TRANSLATE_NOOP("PlatformTexts",
     "Project-aware notes need a window manager that reports the active window. They turn on once one runs.")},
    // The sample browser of the onboarding: one the desktop has.
    {u"Safari", QT_TRANSLATE_NOOP("PlatformTexts", "Firefox")},
}};

// In a Wayland session: what cannot work there says so, with the session as the reason. Texts
// that only show where something is unavailable; the rest of the table holds as on X11.
constexpr std::array<Wording, 12> waylandTable{{
    {u"Finish in System Settings", QT_TRANSLATE_NOOP("PlatformTexts", "Unavailable on Wayland")},
    {u"If this still says disabled, remove TallowMark from Accessibility and add it again.", QT_TRANSLATE_NOOP("PlatformTexts",
     "This Wayland desktop does not tell other programs which window is in front, so notes taken over its "
     "windows are filed under the file manager.")},
    {u"Finish this in System Settings whenever you’re ready. If this still says disabled, remove TallowMark from "
     u"Accessibility and add it again.", QT_TRANSLATE_NOOP("PlatformTexts",
     "Project-aware notes need to know the window in front, which this Wayland desktop does not tell other "
     "programs.")},
    {u"Linux has no privacy pane for this: window titles can be read wherever the window manager reports the "
     u"active window.", QT_TRANSLATE_NOOP("PlatformTexts",
     "Linux has no privacy pane for this: in a Wayland session, window titles can be read where the compositor "
     "lists its windows (sway, Hyprland, labwc, river, Wayfire) or KWin tells the active one (KDE Plasma).")},
    {u"Shortcut unavailable. Choose another shortcut.", QT_TRANSLATE_NOOP("PlatformTexts",
     "Unavailable on Wayland: this desktop lends no global shortcut. Bind tallowmark --toggle-card to a key "
     "in its keyboard settings.")},
    {u"Needs a different shortcut", QT_TRANSLATE_NOOP("PlatformTexts", "Unavailable on Wayland")},
    // The desktop's portal answers a binding after its own dialog.
    {u"The shortcut was declined in the desktop’s dialog. Choose it again to be asked once more.", QT_TRANSLATE_NOOP("PlatformTexts",
     "Declined on Wayland: the shortcut was turned down in the desktop’s dialog. Choose it again to be asked "
     "once more, or bind tallowmark --toggle-card to a key in the desktop’s keyboard settings.")},
    {u"The desktop could not bind the shortcut.", QT_TRANSLATE_NOOP("PlatformTexts",
     "Unavailable on Wayland: the desktop’s shortcut service did not bind the shortcut. Bind tallowmark "
     "--toggle-card to a key in its keyboard settings.")},
    {u"Open TallowMark by resting your cursor in a chosen screen corner.", QT_TRANSLATE_NOOP("PlatformTexts",
     "Unavailable on Wayland: a Wayland desktop does not show other programs where the pointer is.")},
    {u"The app in front cannot be read.", QT_TRANSLATE_NOOP("PlatformTexts", "The app in front cannot be read on this Wayland desktop.")},
    // Said once by the dashboard and by settings after a card met such an app.
    {u"The app in front could not be read. Notes taken over it are filed under the file manager.", QT_TRANSLATE_NOOP("PlatformTexts",
     "The app in front could not be read on this Wayland desktop. Notes taken over it are filed under the file "
     "manager.")},
    {u"Press this anywhere on your Mac.", QT_TRANSLATE_NOOP("PlatformTexts", "Press this anywhere on your desktop, where it lends the shortcut.")},
}};

// In a GNOME Wayland session the window in front is told through the accessibility switch, which
// website notes turn on: what it takes and what it changes, where the other Wayland lines say the
// desktop does not tell.
constexpr std::array<Wording, 4> switchDesktopTable{{
    {u"Finish in System Settings", QT_TRANSLATE_NOOP("PlatformTexts", "Needs the accessibility switch")},
    {u"If this still says disabled, remove TallowMark from Accessibility and add it again.", QT_TRANSLATE_NOOP("PlatformTexts",
     "GNOME tells which window is in front only while its accessibility switch is on: turn on website notes. "
     "Until then notes taken over its windows are filed under the file manager.")},
    {u"Finish this in System Settings whenever you’re ready. If this still says disabled, remove TallowMark from "
     u"Accessibility and add it again.", QT_TRANSLATE_NOOP("PlatformTexts",
     "On GNOME this needs the accessibility switch, which website notes turn on. GNOME keeps it as a setting; "
     "apps started before it was on (Chromium, Electron, Qt) are seen once restarted.")},
    {u"Linux has no privacy pane for this: window titles can be read wherever the window manager reports the "
     u"active window.", QT_TRANSLATE_NOOP("PlatformTexts",
     "Linux has no privacy pane for this: on GNOME, windows tell which one is in front through the accessibility "
     "switch that website notes turn on. GNOME keeps it as a setting; apps started before it was on (Chromium, "
     "Electron, Qt) are seen once restarted.")},
}};

// Design texts with no other wording on X11, which the Wayland tables above reword: shown as they
// stand, in the user's language.
[[maybe_unused]] constexpr std::array<const char *, 8> shownAsTheyStand{{
    QT_TRANSLATE_NOOP("PlatformTexts",
                      "Linux has no privacy pane for this: window titles can be read wherever the window manager "
                      "reports the active window."),
    QT_TRANSLATE_NOOP("PlatformTexts", "Shortcut unavailable. Choose another shortcut."),
    QT_TRANSLATE_NOOP("PlatformTexts", "Needs a different shortcut"),
    QT_TRANSLATE_NOOP("PlatformTexts",
                      "The shortcut was declined in the desktop’s dialog. Choose it again to be asked once more."),
    QT_TRANSLATE_NOOP("PlatformTexts", "The desktop could not bind the shortcut."),
    QT_TRANSLATE_NOOP("PlatformTexts", "Open TallowMark by resting your cursor in a chosen screen corner."),
    QT_TRANSLATE_NOOP("PlatformTexts", "The app in front cannot be read."),
    QT_TRANSLATE_NOOP("PlatformTexts",
                      "The app in front could not be read. Notes taken over it are filed under the file manager."),
}};

// GNOME names itself first, or after the distribution's name (Ubuntu's "ubuntu:GNOME").
bool isSwitchDesktop(const DesktopSession &session)
{
    const QString name = session.desktopName;
    return name.compare(QLatin1String("GNOME"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("ubuntu"), Qt::CaseInsensitive) == 0;
}

} // namespace

QString text(QStringView designText)
{
    const DesktopSession &session = DesktopSession::current();
    return text(designText, session.isWayland(), session.isWayland() && isSwitchDesktop(session));
}

QString text(const UiWords::Word &designWord)
{
    return text(QString::fromUtf8(designWord.source));
}

QString text(QStringView designText, bool waylandSession, bool accessibilitySwitchDesktop)
{
    if (accessibilitySwitchDesktop) {
        for (const auto &[design, wording] : switchDesktopTable) {
            if (design == designText)
                return QCoreApplication::translate("PlatformTexts", wording);
        }
    }
    if (waylandSession) {
        for (const auto &[design, wording] : waylandTable) {
            if (design == designText)
                return QCoreApplication::translate("PlatformTexts", wording);
        }
    }
    for (const auto &[design, wording] : table) {
        if (design == designText)
            return QCoreApplication::translate("PlatformTexts", wording);
    }
    // The services below the views report a permission's state in the shared words' English.
    for (const UiWords::Word &word :
         {UiWords::enabled, UiWords::notEnabled, UiWords::unavailable, UiWords::awaitingApproval, UiWords::optional}) {
        if (designText == QLatin1String(word.source))
            return word.toString();
    }
    // Shown as it stands: in the user's language where the catalogue has it (shownAsTheyStand).
    return QCoreApplication::translate("PlatformTexts", designText.toUtf8().constData());
}

} // namespace tallowmark::PlatformTexts
