#pragma once

#include "settings/SettingsStatusTone.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;

namespace tallowmark {

class SettingsStatusBadge;
class SymbolView;
class TextLabel;

// One permission on the Permissions page: its symbol, title and state, what it is for, a warning
// when something went wrong or is left to do, the button that asks for it, and beside it a second
// action or a plain sentence (where macOS would offer its settings pane, this desktop has none, so
// the card says so instead of offering a button that does nothing).
class SettingsPermissionCard final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        QString symbolName;
        QString title;
        QString statusText;
        SettingsStatusTone tone = SettingsStatusTone::neutral;
        QString copy;
        QString detail;
        std::optional<QString> warning;
        QString primaryTitle;
        bool primaryDisabled = false;
        // A second action beside the first; none while empty.
        QString secondaryTitle;
        QString note;

        bool operator==(const Props &) const = default;
    };

    struct Callbacks {
        std::function<void()> onPrimary;
        std::function<void()> onSecondary;
    };

    SettingsPermissionCard(Props props, Callbacks callbacks, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }
    QAbstractButton &primaryButton() const { return *m_primary; }
    // Nothing while the card offers no second action.
    QAbstractButton *visibleSecondaryButton() const;
    const SettingsStatusBadge &badge() const { return *m_badge; }
    // Nothing while no warning shows.
    std::optional<QString> shownWarning() const;

private:
    void refresh();

    Props m_props;
    Callbacks m_callbacks;
    SymbolView *m_symbol;
    TextLabel *m_title;
    SettingsStatusBadge *m_badge;
    TextLabel *m_copy;
    TextLabel *m_detail;
    TextLabel *m_warning;
    QAbstractButton *m_primary;
    QAbstractButton *m_secondary;
    TextLabel *m_note;
};

} // namespace tallowmark
