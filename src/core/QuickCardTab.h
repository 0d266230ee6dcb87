#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace tallowmark {

// The tab selected in the quick card.
enum class QuickCardTab { notes, links, tasks, media };

inline constexpr std::array<QuickCardTab, 4> allQuickCardTabs{QuickCardTab::notes, QuickCardTab::links, QuickCardTab::tasks, QuickCardTab::media};

// The case name.
inline QString rawValue(QuickCardTab value)
{
    switch (value) {
    case QuickCardTab::notes: return QStringLiteral("notes");
    case QuickCardTab::links: return QStringLiteral("links");
    case QuickCardTab::tasks: return QStringLiteral("tasks");
    case QuickCardTab::media: return QStringLiteral("media");
    }
    return {};
}

// Exact comparison, letter case included; any other text gives no value.
inline std::optional<QuickCardTab> quickCardTabFromRawValue(QStringView raw)
{
    for (const QuickCardTab value : allQuickCardTabs) {
        if (rawValue(value) == raw)
            return value;
    }
    return std::nullopt;
}

inline size_t qHash(QuickCardTab value, size_t seed = 0) noexcept
{
    return qHash(rawValue(value), seed);
}

} // namespace tallowmark
