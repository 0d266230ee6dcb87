#include "transfer/TallowMarkExportBundle.h"

#include "store/RecordHashing.h"
#include "store/TallowMarkReleaseConfiguration.h"
#include "transfer/BackupDocumentWriter.h"
#include "transfer/BackupJson.h"
#include "transfer/BackupPackagePaths.h"
#include "transfer/TallowMarkImportError.h"

#include "store/KeyedDocument.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tallowmark {

namespace {

[[noreturn]] void unreadable()
{
    throw TallowMarkImportError::unreadableBackupPayload();
}

QJsonValue requiredMember(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        unreadable();
    return value;
}

// What a record of the array under `key` is, in the user's words.
QString recordKind(const char *key)
{
    const QLatin1String array(key);
    if (array == QLatin1String("contexts"))
        return QStringLiteral("context");
    if (array == QLatin1String("notes"))
        return QStringLiteral("item");
    if (array == QLatin1String("attachments"))
        return QStringLiteral("attachment");
    if (array == QLatin1String("projects"))
        return QStringLiteral("project");
    return QStringLiteral("project link");
}

bool safeIdentifier(const std::optional<QString> &id)
{
    return !id || BackupPackagePaths::isSafeIdentifier(*id);
}

// Every id a record names could serve as a file name.
bool safeIdentifiers(const ContextRecord &context)
{
    return BackupPackagePaths::isSafeIdentifier(context.id);
}

bool safeIdentifiers(const NoteRecord &note)
{
    using BackupPackagePaths::isSafeIdentifier;
    return isSafeIdentifier(note.id) && isSafeIdentifier(note.contextId) && safeIdentifier(note.projectId);
}

bool safeIdentifiers(const TallowMarkBackupAttachmentRecord &attachment)
{
    using BackupPackagePaths::isSafeIdentifier;
    return isSafeIdentifier(attachment.id) && isSafeIdentifier(attachment.noteId) && isSafeIdentifier(attachment.contextId);
}

bool safeIdentifiers(const ProjectRecord &project)
{
    return BackupPackagePaths::isSafeIdentifier(project.id);
}

bool safeIdentifiers(const TallowMarkContextProjectLinkRecord &link)
{
    using BackupPackagePaths::isSafeIdentifier;
    return isSafeIdentifier(link.id) && isSafeIdentifier(link.contextId) && isSafeIdentifier(link.projectId);
}

// One element of the array under `key`, the `position`th (from 1).
template <typename R>
R decodedElement(const QJsonValue &element, const char *key, qsizetype position, const KeyedDateCoding &dates)
{
    if (!element.isObject())
        unreadable();
    const QJsonObject object = element.toObject();
    try {
        return R::decode(object, dates);
    } catch (const RecordDecodingError &error) {
        // One bad record refuses the whole backup; the user is told which and why.
        const QJsonValue id = object.value(QLatin1String("id"));
        throw TallowMarkImportError::unreadableRecord(recordKind(key), id.isString() ? id.toString() : QString(), position,
                                                      QString::fromUtf8(error.what()));
    }
}

template <typename R>
std::vector<R> decodedArray(const QJsonObject &document, const char *key, const KeyedDateCoding &dates)
{
    const QJsonValue value = requiredMember(document, key);
    if (!value.isArray())
        unreadable();
    std::vector<R> records;
    const QJsonArray array = value.toArray();
    records.reserve(static_cast<size_t>(array.size()));
    for (const QJsonValue &element : array)
        records.push_back(decodedElement<R>(element, key, qsizetype(records.size()) + 1, dates));
    return records;
}

bool allIdentifiersSafe(const TallowMarkExportBundle &bundle)
{
    const auto allSafe = [](const auto &records) {
        return std::ranges::all_of(records, [](const auto &record) { return safeIdentifiers(record); });
    };
    return allSafe(bundle.contexts) && allSafe(bundle.notes) && allSafe(bundle.attachments) && allSafe(bundle.projects)
           && allSafe(bundle.contextProjectLinks);
}

} // namespace

TallowMarkExportBundle::AppMetadata TallowMarkExportBundle::AppMetadata::current()
{
    return {TallowMarkReleaseConfiguration::resolvedDisplayName(), TallowMarkReleaseConfiguration::resolvedShortVersion(),
            TallowMarkReleaseConfiguration::resolvedString(QStringLiteral("CFBundleVersion")).value_or(QStringLiteral("1"))};
}

KeyedDateCoding TallowMarkExportBundle::dateCoding()
{
    return {[](const QDateTime &date) { return QJsonValue(BackupJson::formatDate(date)); },
            [](const QJsonValue &value) -> std::optional<QDateTime> {
                if (!value.isString())
                    return std::nullopt;
                return BackupJson::parseDate(value.toString());
            }};
}

QByteArray TallowMarkExportBundle::encoded() const
{
    return encodedPieces(encodedRecordArrays()).join();
}

TallowMarkExportBundle::EncodedRecordArrays
TallowMarkExportBundle::encodedRecordArrays(const BackupDocumentWriter::RecordWritten &written) const
{
    constexpr int memberDepth = 1;
    EncodedRecordArrays parts;
    // In this order, so that the records are counted in the order they are written.
    parts.contexts = {BackupDocumentWriter::contexts(contexts, memberDepth, written)};
    parts.notes = {BackupDocumentWriter::notes(notes, memberDepth, written)};
    parts.attachments = {BackupDocumentWriter::attachments(attachments, memberDepth, written)};
    parts.projects = {BackupDocumentWriter::projects(projects, memberDepth, written)};
    parts.contextProjectLinks = {BackupDocumentWriter::contextProjectLinks(contextProjectLinks, memberDepth, written)};
    return parts;
}

QByteArrayList TallowMarkExportBundle::encodedPieces(const EncodedRecordArrays &parts) const
{
    const KeyedDateCoding dates = dateCoding();
    constexpr int memberDepth = 1;
    const QJsonObject appObject{{QStringLiteral("name"), app.name},
                                {QStringLiteral("version"), app.version},
                                {QStringLiteral("build"), app.build}};
    return BackupJson::writeObject(
        {{QStringLiteral("schemaVersion"), {BackupJson::writeValue(schemaVersion, memberDepth)}},
         {QStringLiteral("exportedAt"), {BackupJson::writeValue(dates.encode(exportedAt), memberDepth)}},
         {QStringLiteral("app"), {BackupJson::writeValue(appObject, memberDepth)}},
         {QStringLiteral("contexts"), parts.contexts},
         {QStringLiteral("notes"), parts.notes},
         {QStringLiteral("attachments"), parts.attachments},
         {QStringLiteral("projects"), parts.projects},
         {QStringLiteral("contextProjectLinks"), parts.contextProjectLinks}},
        0);
}

TallowMarkExportBundle TallowMarkExportBundle::decoded(const QByteArray &data)
{
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError || !json.isObject())
        unreadable();
    const QJsonObject document = json.object();
    const KeyedDateCoding dates = dateCoding();

    TallowMarkExportBundle bundle;
    try {
        const QJsonValue version = requiredMember(document, "schemaVersion");
        const double number = version.toDouble();
        if (!version.isDouble() || std::trunc(number) != number)
            unreadable();
        bundle.schemaVersion = version.toInteger();
        bundle.exportedAt = KeyedDocument::requireDate(document, "exportedAt", dates);
        const QJsonValue app = requiredMember(document, "app");
        if (!app.isObject())
            unreadable();
        const QJsonObject appObject = app.toObject();
        bundle.app = {KeyedDocument::requireText(appObject, "name"), KeyedDocument::requireText(appObject, "version"),
                      KeyedDocument::requireText(appObject, "build")};
        bundle.contexts = decodedArray<ContextRecord>(document, "contexts", dates);
        bundle.notes = decodedArray<NoteRecord>(document, "notes", dates);
        bundle.attachments = decodedArray<TallowMarkBackupAttachmentRecord>(document, "attachments", dates);
        bundle.projects = decodedArray<ProjectRecord>(document, "projects", dates);
        bundle.contextProjectLinks = decodedArray<TallowMarkContextProjectLinkRecord>(document, "contextProjectLinks", dates);
    } catch (const TallowMarkImportError &) {
        throw;
    } catch (const std::exception &) {
        unreadable();
    }
    if (!allIdentifiersSafe(bundle))
        unreadable();
    return bundle;
}

template <typename R>
R TallowMarkExportBundle::decodedRecord(QByteArrayView text, const char *key, qsizetype position, const KeyedDateCoding &dates)
{
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromRawData(text.data(), text.size()), &parseError);
    if (parseError.error != QJsonParseError::NoError || !json.isObject())
        unreadable();
    std::optional<R> record;
    try {
        record = decodedElement<R>(json.object(), key, position, dates);
    } catch (const TallowMarkImportError &) {
        throw;
    } catch (const std::exception &) {
        unreadable();
    }
    if (!safeIdentifiers(*record))
        unreadable();
    return std::move(*record);
}

template ContextRecord TallowMarkExportBundle::decodedRecord(QByteArrayView, const char *, qsizetype, const KeyedDateCoding &);
template NoteRecord TallowMarkExportBundle::decodedRecord(QByteArrayView, const char *, qsizetype, const KeyedDateCoding &);
template TallowMarkBackupAttachmentRecord TallowMarkExportBundle::decodedRecord(QByteArrayView, const char *, qsizetype,
                                                                                 const KeyedDateCoding &);
template ProjectRecord TallowMarkExportBundle::decodedRecord(QByteArrayView, const char *, qsizetype, const KeyedDateCoding &);
template TallowMarkContextProjectLinkRecord TallowMarkExportBundle::decodedRecord(QByteArrayView, const char *, qsizetype,
                                                                                   const KeyedDateCoding &);

size_t qHash(const TallowMarkExportBundle::AppMetadata &app, size_t seed)
{
    return RecordHashing::Hasher(seed).add(app.name).add(app.version).add(app.build).result();
}

size_t qHash(const TallowMarkExportBundle &bundle, size_t seed)
{
    RecordHashing::Hasher hasher(seed);
    hasher.add(bundle.schemaVersion).add(bundle.exportedAt);
    hasher.add(qHash(bundle.app));
    const auto addAll = [&hasher](const auto &records) {
        hasher.add(records.size());
        for (const auto &record : records)
            hasher.add(qHash(record));
    };
    addAll(bundle.contexts);
    addAll(bundle.notes);
    addAll(bundle.attachments);
    addAll(bundle.projects);
    addAll(bundle.contextProjectLinks);
    return hasher.result();
}

} // namespace tallowmark
