#pragma once

#include "store/DatabaseArgument.h"
#include "store/DatabaseRow.h"
#include "store/KeyedDocument.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <array>

namespace tallowmark {

// One row of "context_project_links". The column names are also its keys in a backup document.
struct TallowMarkContextProjectLinkRecord {
    QString id;
    QString contextId;
    QString projectId;
    QDateTime createdAt;

    bool operator==(const TallowMarkContextProjectLinkRecord &) const = default;

    static constexpr const char *databaseTableName = "context_project_links";
    static constexpr std::array<const char *, 4> databaseColumns{"id", "context_id", "project_id", "created_at"};

    static TallowMarkContextProjectLinkRecord fromRow(const DatabaseRow &row);
    DatabaseArguments databaseArguments() const;

    QJsonObject encode(const KeyedDateCoding &dates) const;
    // Throws RecordDecodingError.
    static TallowMarkContextProjectLinkRecord decode(const QJsonObject &object, const KeyedDateCoding &dates);
};

size_t qHash(const TallowMarkContextProjectLinkRecord &record, size_t seed = 0);

} // namespace tallowmark
