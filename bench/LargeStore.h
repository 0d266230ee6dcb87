#pragma once

#include "core/UtcDateTime.h"
#include "store/AttachmentRepository.h"
#include "store/ContextRepository.h"
#include "store/DatabaseManager.h"
#include "store/NoteRepository.h"
#include "store/RowId.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace tallowmark::bench {

// A temporary store of 100,000 items (LARGE_STORE_ITEMS=1000000 for a million) in 1,000 contexts:
// every fourth item a note, task, link or image, one in ten archived, one in 53 pinned. Image rows
// name files under the store's own Attachments and Thumbnails folders. Without image files, one item
// in 60 has an image row (1,667 per 100,000) and the files are not written; with them, as a heavy
// user's store, one item in 33 (30,304 in a million), each a small PNG with its thumbnail, every
// one of its own pixels. LARGE_STORE_DIR keeps the store in that folder, filled by the first run
// only, for repeated runs over a large store of the same kind.
struct LargeStore {
    enum class Images { rowsOnly, files };

    static constexpr int contextCount = 1000;
    const int itemCount = itemsAsked();
    const Images images;

    QTemporaryDir folder;
    MemoryChangeNotifier changes;
    std::unique_ptr<DatabaseManager> manager;
    std::unique_ptr<ContextRepository> contexts;
    std::unique_ptr<NoteRepository> notes;
    std::unique_ptr<AttachmentRepository> attachments;
    std::vector<QString> contextIds;

    explicit LargeStore(Images images = Images::rowsOnly)
        : images(images)
        , m_root(qEnvironmentVariableIsEmpty("LARGE_STORE_DIR") ? folder.path() : qEnvironmentVariable("LARGE_STORE_DIR"))
    {
        manager = std::make_unique<DatabaseManager>(m_root, Clock::system());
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

    // The folder that holds "TallowMark" (the data folder): the temporary one, or LARGE_STORE_DIR.
    const QString &root() const { return m_root; }
    QString mediaFolder(const char *name) const { return QDir(m_root).filePath(QStringLiteral("TallowMark/") + QLatin1String(name)); }
    const QString &context(std::int64_t i) const { return contextIds[static_cast<std::size_t>(i % contextCount)]; }

    // Whether item i is an image with a stored attachment.
    bool hasImage(int i) const
    {
        if (i % 4 != 3)
            return false;
        return images == Images::files ? (i / 4) % 33 < 4 : i % 30 == 3;
    }
    int imageCount() const
    {
        int count = 0;
        for (int i = 3; i < itemCount; i += 4)
            count += hasImage(i) ? 1 : 0;
        return count;
    }

private:
    QString m_root;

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
        const qint64 storedImages =
            manager->queue()->read([](DatabaseConnection &db) { return db.fetchInteger("SELECT count(*) FROM attachments"); }).value_or(-1);
        if (std::ssize(stored) != contextCount || notes->countActiveItems(itemCount) != itemCount - (itemCount + 9) / 10
            || storedImages != imageCount()) {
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
        if (images == Images::files) {
            QDir().mkpath(attachmentsFolder);
            QDir().mkpath(thumbnailsFolder);
        }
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
                if (!hasImage(i))
                    continue;
                const QString file = attachmentsFolder + QLatin1Char('/') + note.id + QStringLiteral(".png");
                const QString thumbnail = thumbnailsFolder + QLatin1Char('/') + note.id + QStringLiteral(".png");
                if (images == Images::files) {
                    const qint64 size = writeImage(i, file, 1);
                    writeImage(i, thumbnail, 4);
                    db.insert(AttachmentRecord{newRowId(), note.id, note.contextId, file, thumbnail,
                                               QStringLiteral("image/png"), imageWidth, imageHeight, size, at, at});
                } else {
                    db.insert(AttachmentRecord{newRowId(), note.id, note.contextId, file, thumbnail,
                                               QStringLiteral("image/png"), 1024, 768, 200'000, at, at});
                }
            }
        });
    }

    static constexpr int imageWidth = 160;
    static constexpr int imageHeight = 100;

    // A small picture of its own for item i (a few KB: a colour and the item's number drawn as
    // bars), shrunk by `scale` for its thumbnail; its size in bytes.
    static qint64 writeImage(int i, const QString &path, int scale)
    {
        QImage picture(imageWidth / scale, imageHeight / scale, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(i % 360, 90, 230));
        const QRgb mark = QColor::fromHsv((i * 7) % 360, 200, 90).rgb();
        for (int bit = 0; bit < 20; ++bit) {
            if (!((i >> bit) & 1))
                continue;
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = bit * picture.width() / 20; x < (bit * 2 + 1) * picture.width() / 40; ++x)
                    picture.setPixel(x, y, (x * 31 + y * 17 + i) % 5 ? mark : qRgb(255, 255, 255));
            }
        }
        if (!picture.save(path, "PNG")) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
            std::abort();
        }
        return QFileInfo(path).size();
    }
};

} // namespace tallowmark::bench
