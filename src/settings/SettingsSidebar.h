#pragma once

#include "settings/SettingsSection.h"
#include "settings/SettingsSurface.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace tallowmark {

class SettingsSectionRow;

// The settings window's left column: the brand, one row per listed page, and the local-first note
// at the bottom, on a settings card.
class SettingsSidebar final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        SettingsSection selectedSection = SettingsSection::general;
        SettingsSurface::Style surface;

        bool operator==(const Props &) const = default;
    };

    struct Callbacks {
        std::function<void(SettingsSection)> onSelect;
    };

    SettingsSidebar(Props props, Callbacks callbacks, QWidget *parent = nullptr);

    void apply(Props props, bool animated);
    const Props &props() const { return m_props; }
    const std::vector<SettingsSectionRow *> &rows() const { return m_rows; }

private:
    void refresh(bool animated);

    Props m_props;
    SettingsSurface *m_card;
    std::vector<SettingsSectionRow *> m_rows;
};

} // namespace tallowmark
