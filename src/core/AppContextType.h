#pragma once

#include "core/EnumText.h"

namespace tallowmark {

// The kind of a context. The raw values are the case names; they are not the words the store
// writes into its rows (the store maps them to its own type words).
enum class AppContextType { app, project, browserDomain, browserURL, global };

inline constexpr EnumText<AppContextType, 5> appContextTypeText{{{
    {AppContextType::app, "app"},
    {AppContextType::project, "project"},
    {AppContextType::browserDomain, "browserDomain"},
    {AppContextType::browserURL, "browserURL"},
    {AppContextType::global, "global"},
}}};

inline constexpr std::array<AppContextType, 5> allAppContextTypes = appContextTypeText.values();

inline QString rawValue(AppContextType value) { return appContextTypeText.word(value); }

inline std::optional<AppContextType> appContextTypeFromRawValue(QStringView raw)
{
    return appContextTypeText.parse(raw);
}

inline size_t qHash(AppContextType value, size_t seed = 0) noexcept { return appContextTypeText.hash(value, seed); }

} // namespace tallowmark
