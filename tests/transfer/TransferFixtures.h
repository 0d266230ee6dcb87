#pragma once

// Records, dates and progress of the transfer tests, and what an export or import left behind.

#include "platform/InfoDictionary.h"
#include "store/AttachmentRecord.h"
#include "store/ContextRecord.h"
#include "store/NoteRecord.h"
#include "store/ProjectRecord.h"
#include "support/QtPrinters.h"
#include "support/TemporaryStore.h"
#include "support/TestFiles.h"
#include "transfer/TallowMarkContextProjectLinkRecord.h"
#include "transfer/TallowMarkDataTransferProgress.h"
#include "transfer/TallowMarkExportResult.h"
#include "transfer/TallowMarkImportSummary.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace tallowmark {

inline void PrintTo(const TallowMarkExportResult &result, std::ostream *os)
{
    *os << "{" << result.destinationURL.toStdString() << ", contexts=" << result.contextCount
        << ", notes=" << result.noteCount << ", attachments=" << result.attachmentCount << "}";
}

inline void PrintTo(const TallowMarkImportSummary &summary, std::ostream *os)
{
    *os << "{contexts=" << summary.contextsImported << ", notes=" << summary.notesImported
        << ", attachments=" << summary.attachmentsImported << ", projects=" << summary.projectsImported
        << ", links=" << summary.contextProjectLinksImported << ", skipped=" << summary.skippedDuplicates << ", left out=" << summary.skippedAttachments
        << ", differing=" << summary.differingRecordsKept << ", missing images=" << summary.missingImages << "}";
}

inline void PrintTo(const TallowMarkDataTransferProgress &step, std::ostream *os)
{
    *os << "{" << TallowMarkDataTransferProgress::rawValue(step.kind).toStdString() << ", "
        << step.title.toStdString() << ", " << step.detail.toStdString() << ", " << step.completedUnitCount << "/"
        << step.totalUnitCount << "}";
}

} // namespace tallowmark

namespace tallowmark::transfertest {

// The bytes of an image file as an import checks them: a PNG signature, then `rest`.
inline QByteArray image(const QByteArray &rest)
{
    return QByteArray("\x89PNG\r\n\x1a\n") + rest;
}

inline QDateTime at(int day, int hour, int minute, int second = 0, int millisecond = 0)
{
    return QDateTime(QDate(2025, 3, day), QTime(hour, minute, second, millisecond), QTimeZone::utc());
}

// Every file and folder below `root`, relative, sorted; folders end in "/".
inline QStringList tree(const QString &root)
{
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        entries.append(QDir(root).relativeFilePath(path) + (info.isDir() && !info.isSymLink() ? QStringLiteral("/") : QString()));
    }
    entries.sort();
    return entries;
}

// Collects progress steps as the main thread receives them.
struct ProgressRecorder {
    std::shared_ptr<std::vector<TallowMarkDataTransferProgress>> steps =
        std::make_shared<std::vector<TallowMarkDataTransferProgress>>();

    std::function<void(const TallowMarkDataTransferProgress &)> handler() const
    {
        return [steps = steps](const TallowMarkDataTransferProgress &step) { steps->push_back(step); };
    }
    // Steps are handed over in event-loop turns of their own.
    const std::vector<TallowMarkDataTransferProgress> &delivered() const
    {
        QCoreApplication::processEvents();
        return *steps;
    }
    std::vector<qint64> completedCounts() const
    {
        std::vector<qint64> counts;
        for (const auto &step : delivered())
            counts.push_back(step.completedUnitCount);
        return counts;
    }
};

inline ContextRecord context(const QString &id, const QString &type, const QString &key, const QString &title,
                             const QDateTime &created)
{
    return ContextRecord{id, type, key, title, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                         created, created, std::nullopt};
}

inline NoteRecord note(const QString &id, const QString &contextId, NoteType type, const QString &content,
                       const QDateTime &created)
{
    NoteRecord record;
    record.id = id;
    record.contextId = contextId;
    record.type = type;
    record.content = content;
    record.format = QStringLiteral("plain");
    record.createdAt = created;
    record.updatedAt = created;
    return record;
}

inline AttachmentRecord attachment(const QString &id, const QString &noteId, const QString &contextId,
                                   const QString &filePath, std::optional<QString> thumbnailPath,
                                   const QString &mimeType, const QDateTime &created)
{
    return AttachmentRecord{id, noteId, contextId, filePath, std::move(thumbnailPath), mimeType,
                            std::nullopt, std::nullopt, std::nullopt, created, created};
}

inline ProjectRecord project(const QString &id, const QString &name, const QString &normalized, const QDateTime &created)
{
    return ProjectRecord{id, name, normalized, std::nullopt, std::nullopt, created, created};
}

// Fixed Info values, so documents compare byte for byte.
class FixedInfoDictionary {
public:
    FixedInfoDictionary()
        : m_dictionary(QVariantMap{{QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.tallowmark.app")},
                                   {QStringLiteral("CFBundleDisplayName"), QStringLiteral("TallowMark")},
                                   {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.2.3")},
                                   {QStringLiteral("CFBundleVersion"), QStringLiteral(" 45\n")}},
                       QString())
    {
        InfoDictionary::setMainForTesting(&m_dictionary);
    }
    ~FixedInfoDictionary() { InfoDictionary::setMainForTesting(nullptr); }

private:
    InfoDictionary m_dictionary;
};

} // namespace tallowmark::transfertest
