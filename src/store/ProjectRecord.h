#pragma once

#include "store/DatabaseArgument.h"
#include "store/DatabaseRow.h"
#include "store/KeyedDocument.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <array>
#include <optional>

namespace tallowmark {

// One project: a row of "projects", identified by its unique normalized name. color and icon are
// never set by the program itself. Equality and hash cover every field.
struct ProjectRecord {
    QString id;
    QString name;
    QString normalizedName;
    std::optional<QString> color;
    std::optional<QString> icon;
    QDateTime createdAt;
    QDateTime updatedAt;

    bool operator==(const ProjectRecord &) const = default;

    static constexpr const char *databaseTableName = "projects";
    static constexpr std::array<const char *, 7> databaseColumns{
        "id", "name", "normalized_name", "color", "icon", "created_at", "updated_at"};

    static ProjectRecord fromRow(const DatabaseRow &row);
    DatabaseArguments databaseArguments() const;

    QJsonObject encode(const KeyedDateCoding &dates) const;
    static ProjectRecord decode(const QJsonObject &object, const KeyedDateCoding &dates);
};

size_t qHash(const ProjectRecord &record, size_t seed = 0);

} // namespace tallowmark
