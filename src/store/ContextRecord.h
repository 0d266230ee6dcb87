#pragma once

#include "core/AppContextType.h"
#include "core/EnumText.h"
#include "store/DatabaseArgument.h"
#include "store/DatabaseRow.h"
#include "store/KeyedDocument.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <array>
#include <optional>

namespace tallowmark {

// The word the "type" column of "contexts" holds for each kind of context: not always the kind's case
// name ("browser_domain" for browserDomain).
inline constexpr EnumText<AppContextType, 5> storedContextTypeText{{{
    {AppContextType::app, "app"},
    {AppContextType::project, "project"},
    {AppContextType::browserDomain, "browser_domain"},
    {AppContextType::browserURL, "browser_url"},
    {AppContextType::global, "global"},
}}};

// One stored context: a row of "contexts". type holds a word of storedContextTypeText. Identity is
// id; equality and hash cover every field.
struct ContextRecord {
    QString id;
    QString type;
    QString key;
    QString title;
    std::optional<QString> subtitle;
    std::optional<QString> iconPath;
    std::optional<QString> sourceAppBundleId;
    std::optional<QString> sourceAppName;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> lastSeenAt;

    // The kind its type word names; nothing for a word this program does not write.
    std::optional<AppContextType> contextType() const { return storedContextTypeText.parse(type); }

    bool operator==(const ContextRecord &) const = default;

    static constexpr const char *databaseTableName = "contexts";
    static constexpr std::array<const char *, 11> databaseColumns{
        "id",          "type",       "key",        "title",       "subtitle", "icon_path", "source_app_bundle_id",
        "source_app_name", "created_at", "updated_at", "last_seen_at"};

    static ContextRecord fromRow(const DatabaseRow &row);
    DatabaseArguments databaseArguments() const;

    QJsonObject encode(const KeyedDateCoding &dates) const;
    static ContextRecord decode(const QJsonObject &object, const KeyedDateCoding &dates);
};

size_t qHash(const ContextRecord &record, size_t seed = 0);

} // namespace tallowmark
