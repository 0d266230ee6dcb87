#pragma once

#include "settings/SettingsSection.h"

#include <QAbstractButton>

#include <functional>

class QVariantAnimation;

namespace tallowmark {

// One page in the settings sidebar: its symbol and title, on a light rounded fill while selected.
// The fill and colours cross-fade when the selection moves, unless motion is reduced.
class SettingsSectionRow final : public QAbstractButton {
    Q_OBJECT

public:
    struct Props {
        SettingsSection section = SettingsSection::general;
        bool selected = false;

        bool operator==(const Props &) const = default;
    };

    struct Callbacks {
        std::function<void(SettingsSection)> onSelect;
    };

    SettingsSectionRow(Props props, Callbacks callbacks, QWidget *parent = nullptr);

    void apply(Props props, bool animated);
    const Props &props() const { return m_props; }
    // 1 when drawn fully selected, 0 when not; between while it fades.
    double highlight() const { return m_highlight; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Props m_props;
    Callbacks m_callbacks;
    double m_highlight = 0;
    QVariantAnimation *m_animation;
};

} // namespace tallowmark
