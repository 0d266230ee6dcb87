#pragma once

#include "settings/SettingsPageView.h"
#include "settings/SettingsStatusTone.h"

#include <functional>
#include <optional>

namespace tallowmark {

class SettingsPermissionCard;

// The Permissions page: what the program may read for project-aware notes (window titles) and for
// website notes (the browser's tab), each with its state and the way to ask for it, and a short
// privacy note. It shows the permission services' state as given.
class PermissionSettingsView final : public SettingsPageView {
    Q_OBJECT

public:
    struct Props {
        bool accessibilityGranted = false;
        bool accessibilityRequested = false;
        QString accessibilityStatusText;
        std::optional<QString> accessibilityRecoveryText;
        bool websiteNotesAvailable = false;
        bool websiteNotesRequested = false;
        std::optional<QString> websiteNotesFailureMessage;
        // What is left to do before the tabs can be read (restart a browser).
        std::optional<QString> websiteNotesPendingMessage;
        // The desktop's accessibility switch that website notes turn on, for the whole session.
        bool accessibilitySwitchOn = false;
        // A card of this session met an app in front it could not read: said once, under project-aware notes.
        std::optional<QString> frontmostNotice;
        SettingsSurface::Style surface;

        bool operator==(const Props &) const = default;
    };

    struct Callbacks {
        std::function<void()> onRequestAccessibility;
        std::function<void()> onRequestWebsiteNotes;
        std::function<void()> onTurnOffWebsiteNotes;
    };

    PermissionSettingsView(Props props, Callbacks callbacks, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }

    SettingsPermissionCard &accessibilityCard() const { return *m_accessibility; }
    SettingsPermissionCard &websiteNotesCard() const { return *m_websiteNotes; }

    static QString websiteStatusText(const Props &props);
    static SettingsStatusTone websiteStatusTone(const Props &props);

private:
    void refresh();

    Props m_props;
    Callbacks m_callbacks;
    SettingsPermissionCard *m_accessibility;
    SettingsPermissionCard *m_websiteNotes;
};

} // namespace tallowmark
