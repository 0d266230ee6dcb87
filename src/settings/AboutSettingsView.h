#pragma once

#include "settings/SettingsPageView.h"

#include <functional>

namespace tallowmark {

class SettingsRow;
class TextLabel;

// The About page: the product's name, version and promise, its web site and the privacy sentence.
class AboutSettingsView final : public SettingsPageView {
    Q_OBJECT

public:
    struct Props {
        QString displayName;
        QString versionDisplay;
        QString websiteAddress;
        SettingsFeedback feedback;
        SettingsSurface::Style surface;

        bool operator==(const Props &) const = default;
    };

    struct Callbacks {
        std::function<void()> onOpenWebsite;
    };

    AboutSettingsView(Props props, Callbacks callbacks, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }

private:
    void refresh();

    Props m_props;
    Callbacks m_callbacks;
    TextLabel *m_name;
    TextLabel *m_version;
    SettingsRow *m_website;
};

} // namespace tallowmark
