#pragma once

#include <QFlags>

namespace tallowmark {

// The ten item actions a page reports for one item; each has one flag bit.
enum class DashboardItemAction : unsigned {
    select = 1u << 0,
    toggleTask = 1u << 1,
    togglePin = 1u << 2,
    archive = 1u << 3,
    openLink = 1u << 4,
    copyText = 1u << 5,
    copyLink = 1u << 6,
    copyContextKey = 1u << 7,
    copyMedia = 1u << 8,
    revealMedia = 1u << 9,
};

Q_DECLARE_FLAGS(DashboardItemActions, DashboardItemAction)
Q_DECLARE_OPERATORS_FOR_FLAGS(DashboardItemActions)

inline constexpr DashboardItemActions allDashboardItemActions{0x3FFu};

} // namespace tallowmark
