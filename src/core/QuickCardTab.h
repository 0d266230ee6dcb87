#pragma once

#include "core/EnumText.h"

namespace tallowmark {

// The tab selected in the quick card.
enum class QuickCardTab { notes, links, tasks, media };

inline constexpr EnumText<QuickCardTab, 4> quickCardTabText{{{
    {QuickCardTab::notes, "notes"},
    {QuickCardTab::links, "links"},
    {QuickCardTab::tasks, "tasks"},
    {QuickCardTab::media, "media"},
}}};

inline constexpr std::array<QuickCardTab, 4> allQuickCardTabs = quickCardTabText.values();

inline QString rawValue(QuickCardTab value) { return quickCardTabText.word(value); }

inline std::optional<QuickCardTab> quickCardTabFromRawValue(QStringView raw) { return quickCardTabText.parse(raw); }

inline size_t qHash(QuickCardTab value, size_t seed = 0) noexcept { return quickCardTabText.hash(value, seed); }

} // namespace tallowmark
