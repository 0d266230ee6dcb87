#pragma once

#include "overlay/GlobalShortcut.h"
#include "overlay/GlobalShortcutService.h"
#include "overlay/HotCornerSettings.h"
#include "settings/SettingsPageView.h"

#include <functional>

namespace tallowmark {

class HotCornerPicker;
class SettingsGroupTitle;
class SettingsRow;
class SettingsSlider;
class SettingsStatusBadge;
class ShortcutRecorderChip;
class TextLabel;
class ToggleSwitch;

// The Triggers page: the hot corner (on/off, corner, delay, zone, cooldown) and the global shortcut
// with its recorder. It keeps no setting: every change leaves as one complete value, and the page
// shows what it is given back. Only whether the recorder is recording is its own.
class TriggerSettingsView final : public SettingsPageView {
    Q_OBJECT

public:
    struct Props {
        HotCornerSettings hotCorner;
        GlobalShortcut shortcut;
        bool shortcutRegistered = false;
        QString registrationStatusText;
        SettingsSurface::Style surface;
        // False where the desktop does not show the pointer (a Wayland session).
        bool hotCornerAvailable = true;
        // The desktop lends no shortcut: the page shows how to bind `tallowmark --toggle-card`.
        bool desktopLendsNoShortcut = false;
        // In a Wayland session the page tells how to bind `tallowmark --toggle-card`.
        bool showsToggleCommand = false;
        // What a desktop that confirms in its own dialog has said about the shortcut.
        GlobalShortcutService::DesktopConfirmation desktopConfirmation = GlobalShortcutService::DesktopConfirmation::none;

        bool operator==(const Props &) const = default;
    };

    struct Callbacks {
        std::function<void(const HotCornerSettings &)> onUpdateHotCorner;
        std::function<void(const GlobalShortcut &)> onUpdateShortcut;
        // A refused key while recording.
        std::function<void()> beep;
    };

    TriggerSettingsView(Props props, Callbacks callbacks, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }
    bool isRecordingShortcut() const { return m_isRecordingShortcut; }

    // The slider rows' value texts.
    static QString millisecondsText(qint64 milliseconds);
    static QString zoneText(double size);

    ShortcutRecorderChip &recorder() const { return *m_recorder; }
    HotCornerPicker &cornerPicker() const { return *m_picker; }

private:
    struct SliderRow {
        SettingsSlider *slider = nullptr;
        TextLabel *value = nullptr;
    };

    QWidget *sliderRow(const QString &title, const QString &detail, SliderRow &parts,
                       std::function<void(HotCornerSettings &, double)> write);
    void updateHotCorner(const std::function<void(HotCornerSettings &)> &change);
    void setRecording(bool recording);
    void refresh();

    Props m_props;
    Callbacks m_callbacks;
    bool m_isRecordingShortcut = false;

    SettingsSurface *m_hotCornerCard;
    SettingsGroupTitle *m_hotCornerTitle = nullptr;
    ToggleSwitch *m_enabled = nullptr;
    HotCornerPicker *m_picker = nullptr;
    SliderRow m_hoverDelay;
    SliderRow m_zone;
    SliderRow m_cooldown;
    SettingsRow *m_shortcutRow = nullptr;
    ShortcutRecorderChip *m_recorder = nullptr;
    SettingsStatusBadge *m_badge = nullptr;
    SettingsRow *m_toggleCommandRow = nullptr;
};

} // namespace tallowmark
