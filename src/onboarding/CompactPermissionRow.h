#pragma once

#include "capture/PermissionExplainerTone.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace tallowmark {

class OnboardingSecondaryButton;
class OnboardingSymbolBadge;
class PermissionStatusPill;
class TextLabel;

// One permission on the permissions page: a badge in the tone's colour, the title with a status
// pill, an explanation, an optional button and an optional helper line under the title column.
class CompactPermissionRow final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        QString symbolName;
        QString title;
        QString detail;
        QString statusText;
        PermissionExplainerTone statusTone = PermissionExplainerTone::optional;
        std::optional<QString> helperText;
        std::optional<QString> actionTitle;
        bool actionDisabled = false;

        bool operator==(const Props &) const = default;
    };

    struct Callbacks {
        std::function<void()> onAction;
    };

    CompactPermissionRow(Props props, Callbacks callbacks, QWidget *parent = nullptr);

    // Updates in place; the button keeps its focus.
    void apply(Props props);
    const Props &props() const { return m_props; }

    // Null while the row has no button.
    OnboardingSecondaryButton *actionButton() const;

private:
    void refresh();

    Props m_props;
    Callbacks m_callbacks;
    OnboardingSymbolBadge *m_badge;
    TextLabel *m_title;
    PermissionStatusPill *m_pill;
    TextLabel *m_detail;
    OnboardingSecondaryButton *m_action;
    TextLabel *m_helper;
};

} // namespace tallowmark
