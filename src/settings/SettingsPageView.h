#pragma once

#include "settings/SettingsFeedbackBanner.h"
#include "settings/SettingsSurface.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;
class QVBoxLayout;

namespace tallowmark {

class SettingsPageHeader;

// The last action's report as the pages show it: nothing while no action has reported.
using SettingsFeedback = std::optional<SettingsFeedbackBanner::Props>;

// What every settings page is made of: a column with the page's header, optionally the feedback
// banner below it, and then its cards, all following one card style.
class SettingsPageView : public QWidget {
    Q_OBJECT

public:
    // Nothing when the page has no banner or no report to show.
    SettingsFeedbackBanner *visibleFeedbackBanner() const;

protected:
    SettingsPageView(const QString &title, const QString &subtitle, QWidget *parent);

    QVBoxLayout *column() const { return m_column; }
    // The banner's place, right below the header.
    void addFeedbackBanner();
    void applyFeedback(const SettingsFeedback &feedback);
    SettingsSurface *addCard(double spacing);
    void applySurfaceStyle(const SettingsSurface::Style &style);

    // A gap of one group's height in a card without spacing of its own.
    static void addGroupGap(QVBoxLayout *layout);
    // A divider with a group's gap above and below it, in a card without spacing of its own.
    static void addSpacedDivider(QVBoxLayout *layout, QWidget *parent);
    // A secondary action button that calls the action when clicked.
    static QAbstractButton *secondaryButton(const QString &title, std::function<void()> action);

private:
    QVBoxLayout *m_column;
    SettingsPageHeader *m_header;
    SettingsFeedbackBanner *m_banner = nullptr;
    std::vector<SettingsSurface *> m_cards;
    SettingsSurface::Style m_style;
};

} // namespace tallowmark
