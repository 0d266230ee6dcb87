#pragma once

#include "core/UtcDateTime.h"
#include "store/AttachmentRepository.h"
#include "store/ContextRepository.h"
#include "store/DatabaseManager.h"
#include "store/NoteRepository.h"
#include "store/RowId.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace tallowmark::bench {

// A temporary store of 100,000 items (LARGE_STORE_ITEMS=1000000 for a million) in 1,000 contexts:
// every fourth item a note, task, link or image, one in ten archived, one in 53 pinned, about 3,300
// images per 100,000 items. Image rows name files under the store's own
// Attachments and Thumbnails folders; the files themselves are not written. LARGE_STORE_DIR keeps
// the store in that folder, filled by the first run only, for repeated runs over a large store.
struct LargeStore {
    static constexpr int contextCount = 1000;
    static constexpr int attachmentEvery = 30;
    const int itemCount = itemsAsked();

    QTemporaryDir folder;
    MemoryChangeNotifier changes;
    std::unique_ptr<DatabaseManager> manager;
    std::unique_ptr<ContextRepository> contexts;
    std::unique_ptr<NoteRepository> notes;
    std::unique_ptr<AttachmentRepository> attachments;
    std::vector<QString> contextIds;

    LargeStore()
    {
        const QString kept = qEnvironmentVariable("LARGE_STORE_DIR");
        manager = std::make_unique<DatabaseManager>(kept.isEmpty() ? folder.path() : kept, Clock::system());
        if (!manager->queue()) {
            std::fprintf(stderr, "store unavailable: %s\n", qPrintable(manager->errorMessage().value_or(QString())));
            std::abort();
        }
        contexts = std::make_unique<ContextRepository>(*manager, Clock::system());
        notes = std::make_unique<NoteRepository>(*manager, changes, Clock::system());
        attachments = std::make_unique<AttachmentRepository>(*manager, Clock::system());
        if (!takeFilled())
            fill();
    }

    QString mediaFolder(const char *name) const { return QDir(folder.path()).filePath(QStringLiteral("TallowMark/") + QLatin1String(name)); }
    const QString &context(std::int64_t i) const { return contextIds[static_cast<std::size_t>(i % contextCount)]; }

private:
    static int itemsAsked()
    {
        const char *asked = std::getenv("LARGE_STORE_ITEMS");
        const int items = asked ? std::atoi(asked) : 0;
        return items > 0 ? items : 100'000;
    }

    // A kept store filled before: its contexts in the order they were made.
    bool takeFilled()
    {
        const std::vector<ContextRecord> stored = contexts->listContexts();
        if (stored.empty())
            return false;
        QHash<QString, QString> idsByKey;
        for (const ContextRecord &context : stored)
            idsByKey.insert(context.key, context.id);
        for (int c = 0; c < contextCount; ++c)
            contextIds.push_back(idsByKey.value(QStringLiteral("app:com.example.app%1").arg(c)));
        if (std::ssize(stored) != contextCount || notes->countActiveItems(itemCount) != itemCount - (itemCount + 9) / 10) {
            std::fprintf(stderr, "LARGE_STORE_DIR holds another store than asked for\n");
            std::abort();
        }
        return true;
    }

    void fill()
    {
        const QDateTime base = utcDateTime(QDate(2024, 1, 1), QTime(0, 0));
        const QString attachmentsFolder = mediaFolder("Attachments");
        const QString thumbnailsFolder = mediaFolder("Thumbnails");
        manager->queue()->write([&](DatabaseConnection &db) {
            for (int c = 0; c < contextCount; ++c) {
                const QDateTime at = base.addSecs(c);
                ContextRecord context{newRowId(),
                                      QStringLiteral("app"),
                                      QStringLiteral("app:com.example.app%1").arg(c),
                                      QStringLiteral("Application %1").arg(c),
                                      QStringLiteral("App notes"),
                                      std::nullopt,
                                      QStringLiteral("com.example.app%1").arg(c),
                                      QStringLiteral("Application %1").arg(c),
                                      at,
                                      at,
                                      at};
                db.insert(context);
                contextIds.push_back(context.id);
            }
            static const NoteType kinds[] = {NoteType::note, NoteType::task, NoteType::link, NoteType::media};
            for (int i = 0; i < itemCount; ++i) {
                const QDateTime at = base.addMSecs(qint64(i) * 937);
                const NoteType kind = kinds[i % 4];
                const bool isLink = kind == NoteType::link;
                NoteRecord note{newRowId(),
                                contextIds[static_cast<std::size_t>(i % contextCount)],
                                std::nullopt,
                                kind,
                                std::nullopt,
                                QStringLiteral("Item %1 about topic-%2, with a few more words to read").arg(i).arg(i % 97),
                                QStringLiteral("plain"),
                                isLink ? std::optional(QStringLiteral("https://site%1.example.com/page/%2").arg(i % 50).arg(i))
                                       : std::nullopt,
                                isLink ? std::optional(QStringLiteral("site%1.example.com").arg(i % 50)) : std::nullopt,
                                isLink ? std::optional(QStringLiteral("Page %1").arg(i)) : std::nullopt,
                                std::nullopt,
                                i % 53 == 0,
                                kind == NoteType::task && i % 3 == 0,
                                i % 10 == 0 ? std::optional(at.addSecs(60)) : std::nullopt,
                                at,
                                at.addSecs(i % 7)};
                db.insert(note);
                if (kind == NoteType::media && i % attachmentEvery == 3) {
                    db.insert(AttachmentRecord{newRowId(), note.id, note.contextId,
                                               attachmentsFolder + QLatin1Char('/') + note.id + QStringLiteral(".png"),
                                               thumbnailsFolder + QLatin1Char('/') + note.id + QStringLiteral(".png"),
                                               QStringLiteral("image/png"), 1024, 768, 200'000, at, at});
                }
            }
        });
    }
};

} // namespace tallowmark::bench
