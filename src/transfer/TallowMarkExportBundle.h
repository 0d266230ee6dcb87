#pragma once

#include "store/ContextRecord.h"
#include "store/KeyedDocument.h"
#include "store/NoteRecord.h"
#include "store/ProjectRecord.h"
#include "transfer/BackupDocumentWriter.h"
#include "transfer/TallowMarkBackupAttachmentRecord.h"
#include "transfer/TallowMarkContextProjectLinkRecord.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

namespace tallowmark {

// The backup document, "data.json" at the root of a backup package.
struct TallowMarkExportBundle {
    // The program that wrote the package.
    struct AppMetadata {
        QString name;
        QString version;
        QString build;

        bool operator==(const AppMetadata &) const = default;

        // From the Info values: display name, short version, build ("1" when unset).
        static AppMetadata current();
    };

    qint64 schemaVersion = 1;
    QDateTime exportedAt;
    AppMetadata app;
    std::vector<ContextRecord> contexts;
    std::vector<NoteRecord> notes;
    std::vector<TallowMarkBackupAttachmentRecord> attachments;
    std::vector<ProjectRecord> projects;
    std::vector<TallowMarkContextProjectLinkRecord> contextProjectLinks;

    bool operator==(const TallowMarkExportBundle &) const = default;

    // The document's text: sorted keys, "\/", dates in whole UTC seconds, absent optionals left out.
    QByteArray encoded() const;

    // The texts of the five record arrays, so that an export can write each record as it reads it
    // (or, for an image, as its files are copied); encodedPieces(parts) joined is the same text as
    // encoded(). Each array's text in pieces that, joined, are its text.
    struct EncodedRecordArrays {
        QByteArrayList contexts;
        QByteArrayList notes;
        QByteArrayList attachments;
        QByteArrayList projects;
        QByteArrayList contextProjectLinks;
    };
    // `written` is called after each record.
    EncodedRecordArrays encodedRecordArrays(const BackupDocumentWriter::RecordWritten &written = {}) const;
    // The document's text in pieces that, joined, are encoded(): the arrays from `parts`, the rest
    // from this bundle.
    QByteArrayList encodedPieces(const EncodedRecordArrays &parts) const;

    // Reads a whole document or nothing: any missing key, wrong type, unknown item type, date
    // without zone, or id that could not serve as a file name throws
    // TallowMarkImportError::unreadableBackupPayload. Unknown keys are ignored.
    static TallowMarkExportBundle decoded(const QByteArray &data);
    // One record of the array under `key` (its `position`th, from 1) from its own text, refused as
    // decoded() refuses it there: a large document can then be read a record at a time.
    template <typename R>
    static R decodedRecord(QByteArrayView text, const char *key, qsizetype position, const KeyedDateCoding &dates);

    // Dates as "2025-03-01T09:15:00Z".
    static KeyedDateCoding dateCoding();
};

size_t qHash(const TallowMarkExportBundle::AppMetadata &app, size_t seed = 0);
size_t qHash(const TallowMarkExportBundle &bundle, size_t seed = 0);

} // namespace tallowmark
