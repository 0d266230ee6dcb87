#pragma once

#include "core/UtcDateTime.h"
#include "dashboard/DashboardItem.h"
#include "support/QtPrinters.h"

#include <QDateTime>
#include <QString>

#include <initializer_list>
#include <vector>

namespace tallowmark::fixtures {

inline const QDateTime fixedTime = utcDateTime(QDate(2025, 3, 1), QTime(9, 15));

inline ContextRecord context(const char *id, const char *type = "app", const char *title = "Example App")
{
    ContextRecord record;
    record.id = QString::fromLatin1(id);
    record.type = QString::fromLatin1(type);
    record.key = record.type + QStringLiteral(":") + record.id;
    record.title = QString::fromUtf8(title);
    record.createdAt = fixedTime;
    record.updatedAt = fixedTime;
    return record;
}

inline NoteRecord note(const char *id, NoteType type = NoteType::note, const char *content = "text",
                       const char *contextId = "C")
{
    NoteRecord record;
    record.id = QString::fromLatin1(id);
    record.contextId = QString::fromLatin1(contextId);
    record.type = type;
    record.content = QString::fromUtf8(content);
    record.format = QStringLiteral("plain");
    record.createdAt = fixedTime;
    record.updatedAt = fixedTime;
    return record;
}

inline AttachmentRecord attachment(const QString &noteId, const QString &filePath)
{
    AttachmentRecord record;
    record.id = QStringLiteral("A-") + noteId;
    record.noteId = noteId;
    record.contextId = QStringLiteral("C");
    record.filePath = filePath;
    record.mimeType = QStringLiteral("image/png");
    record.createdAt = fixedTime;
    record.updatedAt = fixedTime;
    return record;
}

inline DashboardItem item(NoteRecord note, std::optional<ContextRecord> context = std::nullopt)
{
    return DashboardItem{std::move(note), std::move(context), std::nullopt};
}

inline QStringList words(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

inline QStringList ids(const std::vector<DashboardItem> &items)
{
    QStringList list;
    for (const DashboardItem &item : items)
        list.append(item.id());
    return list;
}

} // namespace tallowmark::fixtures
