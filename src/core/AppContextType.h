#pragma once

#include <QHashFunctions>
#include <QString>

#include <optional>

namespace tallowmark {

// The kind of a context. The raw values are the case names; they are not the words the store
// writes into its rows (the store maps them to its own type words).
enum class AppContextType { app, project, browserDomain, browserURL, global };

inline QString rawValue(AppContextType type)
{
    switch (type) {
    case AppContextType::app: return QStringLiteral("app");
    case AppContextType::project: return QStringLiteral("project");
    case AppContextType::browserDomain: return QStringLiteral("browserDomain");
    case AppContextType::browserURL: return QStringLiteral("browserURL");
    case AppContextType::global: return QStringLiteral("global");
    }
    return {};
}

// Exact comparison, letter case included; any other text gives no value.
inline std::optional<AppContextType> appContextTypeFromRawValue(const QString &raw)
{
    for (const auto type : {AppContextType::app, AppContextType::project, AppContextType::browserDomain,
                            AppContextType::browserURL, AppContextType::global}) {
        if (rawValue(type) == raw)
            return type;
    }
    return std::nullopt;
}

// Hashes as its raw text does.
inline size_t qHash(AppContextType type, size_t seed = 0) noexcept
{
    return qHash(rawValue(type), seed);
}

} // namespace tallowmark
