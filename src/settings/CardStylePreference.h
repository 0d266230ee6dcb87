#pragma once

#include "core/EnumText.h"
#include "settings/SettingsText.h"

#include <QString>

namespace tallowmark {

// The surfaces of the settings window's cards: glass or solid.
enum class CardStylePreference { frosted, solid };

inline constexpr EnumText<CardStylePreference, 2> cardStylePreferenceText{{{
    {CardStylePreference::frosted, "frosted"},
    {CardStylePreference::solid, "solid"},
}}};

inline constexpr std::array<CardStylePreference, 2> allCardStylePreferences = cardStylePreferenceText.values();

inline QString rawValue(CardStylePreference value) { return cardStylePreferenceText.word(value); }

inline size_t qHash(CardStylePreference value, size_t seed = 0) noexcept
{
    return cardStylePreferenceText.hash(value, seed);
}

inline QString displayTitle(CardStylePreference value)
{
    switch (value) {
    case CardStylePreference::frosted: return SettingsText::tr("Frosted");
    case CardStylePreference::solid: return SettingsText::tr("Solid");
    }
    return {};
}

} // namespace tallowmark
