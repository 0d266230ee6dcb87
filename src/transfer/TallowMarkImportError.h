#pragma once

#include <QString>

#include <stdexcept>

namespace tallowmark {

// The import's own failures; errorDescription() is the sentence shown for them, in the user's
// language, and what() the same sentence in English, for the log.
class TallowMarkImportError final : public std::runtime_error {
public:
    enum class Case {
        invalidBackupBundle,
        unreadableBackupPayload,
        notEnoughSpace,
        packageChanged,
        refusedRecord,
        dataFolderNotWritable,
    };

    static TallowMarkImportError invalidBackupBundle() { return TallowMarkImportError(Case::invalidBackupBundle); }
    static TallowMarkImportError unreadableBackupPayload() { return TallowMarkImportError(Case::unreadableBackupPayload); }
    // The package's files need more room than the data folder's disk has left.
    // `keptFreeBytes`: what must stay free on the disk after the import.
    static TallowMarkImportError notEnoughSpace(qint64 neededBytes, qint64 availableBytes, qint64 keptFreeBytes = 0);
    // A file of the package was swapped or changed between its check and its copy.
    static TallowMarkImportError packageChanged() { return TallowMarkImportError(Case::packageChanged); }
    // The data folder, or a folder of TallowMark's inside it, may not be written.
    static TallowMarkImportError dataFolderNotWritable() { return TallowMarkImportError(Case::dataFolderNotWritable); }
    // The store refused a record of the package (`kind` in the user's words: "item", "context", ...)
    // with this SQLite extended result code; the sentence says why in the import's own words.
    static TallowMarkImportError refusedRecord(const QString &kind, const QString &id, int sqliteExtendedCode);
    // unreadableBackupPayload for a record of "data.json" that does not read as its kind: the backup is
    // refused whole, and the sentence names the record (by id, else by its place in its list) and what
    // is wrong with it. `decodingError` is the decoder's "key <name>: <what>".
    static TallowMarkImportError unreadableRecord(const QString &kind, const QString &id, qsizetype position,
                                                  const QString &decodingError);

    Case errorCase() const { return m_case; }
    QString errorDescription() const { return m_description; }

    bool operator==(const TallowMarkImportError &other) const { return m_case == other.m_case; }

private:
    explicit TallowMarkImportError(Case errorCase);
    TallowMarkImportError(Case errorCase, const QString &englishDescription, const QString &shownDescription);

    Case m_case;
    QString m_description;
};

} // namespace tallowmark
